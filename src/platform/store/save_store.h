#pragma once

// Everything the game and tools use from the saved-state store, in one include.

#include "platform/store/memory_store.h"
#include "platform/store/save_path.h"
#include "platform/store/saved_number.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_base.h"
#include "platform/store/store_error.h"
#include "platform/store/store_value.h"
