#pragma once
// The entry a fuzz program runs: the build names it and its header (FUZZ_ENTRY, FUZZ_ENTRY_HEADER);
// the content reader's when it names none.
#ifndef FUZZ_ENTRY
#define FUZZ_ENTRY FuzzBinaryContent
#define FUZZ_ENTRY_HEADER "BinaryContentFuzz.h"
#endif
#include FUZZ_ENTRY_HEADER
