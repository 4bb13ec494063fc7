/*
 * Lets netlib call Report without including the headers behind its sum.
 */
#pragma once

int Report();
