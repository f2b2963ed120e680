#pragma once

// The ledger moved to core so every game folder can reach it; kept for older includes.
#include "core/money_ledger.h"
