#pragma once

#include "platform/internal/queue.h"
#include "platform/loader/reader.h"
