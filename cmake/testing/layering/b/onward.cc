#include "c/part.h"

int Onward() { return Part(); }
