#pragma once
// Web addresses opened through the shell must not reach a network from a
// test: the prefix's handler of https and http addresses becomes the
// UrlRecorder stand-in, which logs "UrlRecorder <address>" to the stand-in
// log of the process that opened it.
namespace vntest {

// Registers the recorder (idempotent); TRUE when both schemes point at it.
bool RegisterUrlRecorder();

} // namespace vntest
