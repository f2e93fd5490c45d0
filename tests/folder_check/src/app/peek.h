#pragma once

#include "platform/internal/queue.h"
