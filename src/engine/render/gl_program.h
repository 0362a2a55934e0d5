// A GL shader program from vertex and fragment source. A shader that does
// not build is logged with `what` and the driver's message; the program is
// returned all the same (it then draws nothing).
#pragma once

namespace eng {

unsigned gl_program(const char* vertex_source, const char* fragment_source, const char* what);

}  // namespace eng
