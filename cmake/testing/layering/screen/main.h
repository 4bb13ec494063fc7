/*
 * Lets errors/back_to_main.cc call Paint without including netlib's header.
 */
#pragma once

int Paint();
