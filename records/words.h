// The sentences the records say (a file refused, a save or a lock that failed). They are
// written in English and marked with N_ for the catalog; the screen hands over its translator
// at start-up, so they reach the player in the player's language while the records keep no
// screen. The system's own reasons (strerror) come translated from the C library.
#pragma once

#include <initializer_list>
#include <string>

namespace records {

using Translator = const char* (*)(const char* english);

// Set once, before any other thread runs; without one the English is said.
void SetTranslator(Translator translate);
// The text in the player's language.
const char* Tr(const char* english);
// The translated format with each %s filled in turn by the next value.
std::string Say(const char* format, std::initializer_list<std::string> values);

}  // namespace records

#ifndef N_
#define N_(english) english
#endif
