/*
 * Lets b call Piece without seeing that its value comes from a.
 */
#pragma once

int Piece();
