// Stands in for the C runtime's multibyte string search. The system code page is
// UTF-8: the text is walked a character at a time and matches begin only where a
// character begins. Plain C++; the code is in mbstring.cpp.
#pragma once

// The first place where the pattern begins in the text, or null; an empty pattern
// matches at the start.
unsigned char* _mbsstr(const unsigned char* text, const unsigned char* pattern);
