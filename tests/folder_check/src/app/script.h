#pragma once

#include "platform/loader/reader.h"
#include "platform/scene.h"
