# A test that cannot run on this build: fails with the reason given (-DWHY=...).
message(FATAL_ERROR "${WHY}")
