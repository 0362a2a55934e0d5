/*
 * Adds in 64 bits, where two ints cannot overflow, then clamps.
 */
#include "rewards/coins.h"

#include <climits>

int add_coins(int balance, int amount) {
    const long long sum = static_cast<long long>(balance) + amount;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}
