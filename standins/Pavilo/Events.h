#pragma once
// Element events: the connection point of DIID_Isite_events and the click
// rules.
#include "Node.h"

namespace pv {

HRESULT AdviseSink(Node* node, IUnknown* sink, DWORD* cookie);
HRESULT UnadviseSink(Node* node, DWORD cookie);
// Drops every connection (the node is going away).
void DropConnections(Node* node);

// Calls dispatch id 1 of every sink connected to target with (message,
// wParam, lParam, sender); sinks unadvised meanwhile are skipped. Returns
// the number of sinks called; result receives the last answer.
int FireEvent(Node* target, UINT message, WPARAM wParam, LPARAM lParam, Node* sender, LONG* result);

// A user's click on node (PV_CLICK_* result), on the calling thread.
int ClickNode(Node* node, bool force);

} // namespace pv
