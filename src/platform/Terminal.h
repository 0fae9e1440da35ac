#pragma once

namespace examtrainer {

// True when standard error goes to a terminal, where a progress line that rewrites itself is
// welcome; false when it goes to a file or a pipe, where it would only clutter the output.
bool standardErrorIsTerminal();

} // namespace examtrainer
