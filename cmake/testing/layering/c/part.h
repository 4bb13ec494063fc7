/*
 * Gives callers the signature of a function without arguments.
 */
#pragma once

int Part();
