// Changing a coin balance. The balance is a 32-bit int in the settings store;
// a change that would run past either end stops there instead of wrapping
// around, so no payout can turn a rich player's balance negative.
#pragma once

int add_coins(int balance, int amount);
