// Reinforcement buy slots of the current mission and two small helpers.
#pragma once
#include <cstdint>

#include "Data.h"

// Fills BuySlots for the given mission from the buy values of the unit types.
void BuildBuySlots(int32_t Mission);

// 1 for true, 0 for false.
int32_t BoolToInt(bool Value);

// True when A and B differ by less than 1.
bool NearlyEqual(double A, double B);
