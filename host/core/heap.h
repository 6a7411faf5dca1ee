// How the process's allocator treats freed memory.
#pragma once

namespace host {

// Freed memory is kept by the process, up to 64 MiB, rather than given back to the
// system as soon as the top of the heap is free: a program that reads, encodes and
// frees pictures of about the same size one after another then finds the next one's
// memory in place, instead of asking the system for fresh pages each time. Where the
// C library has no such setting, nothing changes.
void KeepFreedMemory();

}  // namespace host
