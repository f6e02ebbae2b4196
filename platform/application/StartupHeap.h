#pragma once

#include <span>

// Start-up takes about a megabyte from the heap, page by page, and the kernel maps each page on its
// first touch: several microseconds apiece on a virtual machine, a millisecond or more in all, spent
// on the main thread while the windows are made. ReserveStartupHeap has malloc take that stretch from
// the kernel at once as free space at the top of its heap; PopulateStartupHeap, run on another
// thread, has the kernel map the stretch's pages there, so the main thread finds them ready. Mapping
// neither reads nor writes the memory, so the main thread may allocate from the stretch meanwhile.
// Where the C library or the kernel cannot do this (or a checker owns malloc), both do nothing.

// On the main thread, before any other thread allocates. From then on the heap grows in steps of the
// reserve's size, as far as malloc is concerned.
void ReserveStartupHeap();
// From any thread, once; mapping pages that are already mapped changes nothing.
void PopulateStartupHeap();
// The reserved stretch; empty when there is none.
std::span<char> StartupHeapReserve();
