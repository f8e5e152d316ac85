#pragma once
// A terminal settings set's members wherever the set keeps them (its own, its
// log rules, its line prefix), as functions, so that one table lists them all.

#include "config/terminal_set.h"

namespace lorvex::test {

using SetFlag = bool& (*)(TerminalSet&);

template <auto Member>
auto& Own(TerminalSet& set) { return set.*Member; }
template <auto Member>
auto& Rule(TerminalSet& set) { return set.logRules.*Member; }
template <auto Member>
auto& Prefix(TerminalSet& set) { return set.prefix.*Member; }

}  // namespace lorvex::test
