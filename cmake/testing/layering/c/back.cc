/*
 * Makes c depend on a; through Use, Piece returns 1.
 */
#include "a/user.h"
#include "c/piece.h"

int Piece() { return Use(); }
