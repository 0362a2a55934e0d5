// The "n0" number format of the shop labels: thousands grouped with commas,
// no decimals ("12,345", "-1,000").
#pragma once

#include <string>

std::string format_n0(int value);
