/*
 * Makes b depend on c by passing on Piece's result.
 */
#include "c/piece.h"

int Onward() { return Piece(); }
