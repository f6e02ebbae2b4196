#pragma once

// The single-byte Windows code pages that help files and metafiles name, as our own tables: the same
// characters on every system, whatever converters it has. Their lower half is ASCII.
namespace CodePageTables {

// The 128 characters of bytes 0x80 .. 0xFF in the code page, or nullptr for a page not listed.
const char16_t* HighHalf(int codePage);

}  // namespace CodePageTables
