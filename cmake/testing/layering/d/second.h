/*
 * Gives d/first.cc the function from which First subtracts one.
 */
#pragma once

int Second();
