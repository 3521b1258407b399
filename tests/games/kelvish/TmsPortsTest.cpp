#include "KelvishBoardFixture.h"
