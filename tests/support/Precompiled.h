#pragma once
#include "platform/Precompiled.h"
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include "QtPrinters.h"
