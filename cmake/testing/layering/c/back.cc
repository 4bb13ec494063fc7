#include "a/user.h"
#include "c/part.h"

int Part() { return Use(); }
