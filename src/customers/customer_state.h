#pragma once

#include "platform/core/reflect.h"

namespace vk {

// The life of a bank customer. Picking is never entered; Nothing belongs to the showroom's
// instalment customers.
enum class CustomerState {
    GetToken = 0,
    Query = 1,
    Picking = 2,
    Rotation = 3,
    Billing = 4,
    GiveMoney = 5,
    Returning = 6,
    Finished = 7,
    Nothing = 8,
};

inline void RegisterCustomerState() {
    RegisterEnum<CustomerState>("CustomerState", {{"GetToken", 0},
                                                  {"Query", 1},
                                                  {"Picking", 2},
                                                  {"Rotation", 3},
                                                  {"Billing", 4},
                                                  {"GiveMoney", 5},
                                                  {"Returning", 6},
                                                  {"Finished", 7},
                                                  {"Nothing", 8}});
}

}  // namespace vk
