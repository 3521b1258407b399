// The fixture of a module's end-to-end tests: a sandbox for the module's runs on the demo disc (see
// ModuleSandbox) and the environment each run gets.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/framework/testmodule/ModuleProcess.h"

class ModuleSandboxTest : public ::testing::Test {
protected:
    ModuleSandboxTest(const std::string &module, const std::string &tag) : box(module, tag) {}
    std::map<std::string, std::string> Environment(const std::string &script,
                                                   const std::string &frames) const {
        return box.Environment(script, frames);
    }
    ModuleSandbox box;
    const std::string &dir = box.dir;
};
