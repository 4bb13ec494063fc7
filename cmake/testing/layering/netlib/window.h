/*
 * Keeps from callers that Window's value comes from screen.
 */
#pragma once

int Window();
