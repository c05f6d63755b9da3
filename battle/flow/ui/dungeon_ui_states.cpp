#include "battle/flow/ui/dungeon_ui_states.h"
