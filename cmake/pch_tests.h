// Precompiled once per test binary: the product's common system and Qt headers, the test
// framework and what the fixtures use.
#pragma once
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "pch_product.h"
