#pragma once
#include "platform/Precompiled.h"
#include <gtest/gtest.h>
#include "QtPrinters.h"
