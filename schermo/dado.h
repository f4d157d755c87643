// A die drawn as a box of text, eight lines high.
#pragma once

#include <iosfwd>

// Values 1 to 5 show their own faces; any other value shows the six.
void Genera_Dado(std::ostream& uscita, int valore);
