// The machine lock a contract test runs against: each platform's MachineLockBackend.cpp makes
// one, as many objects of one name as the test asks for.
#pragma once
#include <memory>
#include <string>

#include "platform/MachineLock.h"

std::unique_ptr<IMachineLock> MakeMachineLock(const std::string& name);
