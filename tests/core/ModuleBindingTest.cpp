// One deliverable loaded into the host library of its own version, exactly
// as the host program does it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/app/AcDbHostApplicationServices.h"
#include "host/editor/AcEdCommandStack.h"
#include "host/editor/CommandLine.h"
#include "host/editor/CommandProcessor.h"
#include "host/oda/OdAlloc.h"
#include "host/oda/OdRxModule.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxDynamicLinker.h"

namespace {

std::wstring BesideThisProgram(const char* fileName)
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    dir.erase(dir.find_last_of(L"\\/") + 1);
    return dir + std::wstring(fileName, fileName + strlen(fileName));
}

AcRxDynamicLinker* Linker()
{
    return AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
}

const std::wstring kPlugin = BesideThisProgram(ZONIMAX_TEST_PLUGIN);

class ModuleBindingTest : public ::testing::Test
{
protected:
    // Each test of the fixture starts with the plug-in loaded and an empty command line, so text
    // found there was printed after this point.
    void SetUp() override
    {
        host::CommandLine::instance().clear();
        ASSERT_TRUE(Linker()->loadModule(kPlugin.c_str(), false));
        m_module = GetModuleHandleW(kPlugin.c_str());
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override
    {
        // A failed load in SetUp leaves nothing to unload, hence the question first.
        if (Linker()->isApplicationLoaded(kPlugin.c_str()))
            Linker()->unloadModule(kPlugin.c_str(), false);
    }

    template <class Fn>
    Fn Proc(const char* name)
    {
        // GetProcAddress gives null for a name that is not exported, and the casts keep it null,
        // so a test can check the pointer before calling it.
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_module, name)));
    }

    // GetModuleHandleW adds no reference, so this handle does not keep the plug-in in memory and
    // is stale once the linker unloads it.
    HMODULE m_module = nullptr;
};

}

TEST_F(ModuleBindingTest, ReportsTheApiVersionOfItsHostUnderBothNames)
{
    auto acrx = Proc<OdRxGetApiVersionFn>("acrxGetApiVersion");
    auto odrx = Proc<OdRxGetApiVersionFn>("odrxGetAPIVersion");
    ASSERT_NE(acrx, nullptr);
    EXPECT_EQ(acrx, odrx) << "the two exports must be one function";
    // Starting at -1 keeps a slot that was not written from passing as a zero.
    int v[4] = {-1, -1, -1, -1};
    EXPECT_EQ(acrx(&v[0], &v[1], &v[2], &v[3]), 0);
    EXPECT_EQ(v[0], HOST_API_MAJOR);
    EXPECT_EQ(v[1], HOST_API_MINOR);
    EXPECT_EQ(v[2], HOST_API_PATCH);
    EXPECT_EQ(v[3], HOST_API_BUILD);
}

TEST_F(ModuleBindingTest, RegistersBothCommandsWithOneFunction)
{
    AcEdCommandStack* stack = acedRegCmds();
    struct Name {
        const wchar_t* global;
        const wchar_t* local;
    };
    AcRxFunctionPtr function = nullptr;
    for (Name name : {Name{L"_ZONIMAX", L"ZONIMAX"}, Name{L"_ZOMX", L"ZOMX"}}) {
        AcEdCommand* byGlobal = stack->lookupGlobalCmd(name.global);
        AcEdCommand* byLocal = stack->lookupLocalCmd(name.local);
        ASSERT_NE(byGlobal, nullptr);
        EXPECT_EQ(byGlobal, byLocal);
        EXPECT_STREQ(byGlobal->groupName(), L"KRVL_ZONIMAX");
        EXPECT_EQ(byGlobal->commandFlags(), 6);
        EXPECT_EQ(byGlobal->resourceHandle(), static_cast<void*>(m_module));
        // The first round only records the function; the comparison below gains its meaning in the
        // second round, when _ZOMX must give the same address as _ZONIMAX.
        if (function == nullptr)
            function = byGlobal->functionAddr();
        EXPECT_EQ(byGlobal->functionAddr(), function);
    }
    EXPECT_FALSE(Linker()->isApplicationLocked(kPlugin.c_str())) << "the plug-in unlocks itself";
    EXPECT_TRUE(Linker()->isAppMDIAware(kPlugin.c_str()));
}

TEST_F(ModuleBindingTest, EveryCommandNamePrintsTheBanner)
{
    for (const wchar_t* name : {L"ZONIMAX", L"_ZONIMAX", L"zomx", L"_ZOMX"}) {
        // Cleared for each name, since the banner from the previous round would otherwise satisfy
        // the searches below. The lower-case "zomx" shows that case does not matter when a command
        // is run.
        host::CommandLine::instance().clear();
        ASSERT_TRUE(host::RunCommand(name));
        const std::wstring text = host::CommandLine::instance().text();
        EXPECT_NE(text.find(L"\nZonimax v. 1.0.0.0 started..."), std::wstring::npos);
        EXPECT_NE(text.find(L"\nCopyright (C) Korvell Research Group. All rights reserved."), std::wstring::npos);
    }
}

TEST_F(ModuleBindingTest, UnloadRemovesBothCommandsAndReloadRestoresThem)
{
    AcEdCommandStack* stack = acedRegCmds();
    // Compared as a difference, so the test does not depend on how many other commands the stack
    // holds.
    const int before = stack->commandCount();
    ASSERT_TRUE(Linker()->unloadModule(kPlugin.c_str(), false));
    EXPECT_EQ(stack->lookupLocalCmd(L"ZONIMAX"), nullptr);
    EXPECT_EQ(stack->lookupLocalCmd(L"ZOMX"), nullptr);
    EXPECT_EQ(stack->commandCount(), before - 2);
    EXPECT_EQ(GetModuleHandleW(kPlugin.c_str()), nullptr) << "the module stays in memory";

    // The module loaded again here is the one TearDown unloads.
    ASSERT_TRUE(Linker()->loadModule(kPlugin.c_str(), false));
    EXPECT_NE(stack->lookupGlobalCmd(L"_ZONIMAX"), nullptr);
    EXPECT_NE(stack->lookupGlobalCmd(L"_ZOMX"), nullptr);
}

TEST_F(ModuleBindingTest, ASecondModuleObjectRequestReturnsTheSameObject)
{
    auto create = Proc<OdRxCreateModuleObjectFn>("odrxCreateModuleObject");
    // A marker that is compared but not dereferenced. It must come back unchanged, since the
    // object is handed over by the return value alone.
    void* location = reinterpret_cast<void*>(0x1234);
    OdRxModule* first = create(&location);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(location, reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(create(&location), first);
    EXPECT_EQ(first->sysData(), static_cast<void*>(m_module));
    EXPECT_NE(std::wstring(first->moduleName().c_str()).find(L"Zonimax"), std::wstring::npos);
}

TEST_F(ModuleBindingTest, OtherMessagesChangeNothing)
{
    auto entry = Proc<AcRxEntryPointFn>("acrxEntryPoint");
    AcEdCommandStack* stack = acedRegCmds();
    const int before = stack->commandCount();
    // The entry point is called directly, past the linker, with a null argument. The unchanged
    // count and the lookup afterwards show that these messages neither add nor remove commands.
    for (int message = 3; message <= 20; ++message)
        EXPECT_EQ(entry(static_cast<AcRx::AppMsgCode>(message), nullptr), AcRx::kRetOK);
    EXPECT_EQ(stack->commandCount(), before);
    EXPECT_NE(stack->lookupLocalCmd(L"ZONIMAX"), nullptr);
}

// Stands outside the fixture, whose SetUp would load the matching plug-in and register ZONIMAX.
// The null lookup below relies on earlier tests having unloaded theirs.
TEST(ModuleLoadTest, APluginOfAnotherHostVersionIsRefused)
{
    const std::wstring foreign = BesideThisProgram(ZONIMAX_TEST_FOREIGN_PLUGIN);
    host::CommandLine::instance().clear();
    EXPECT_FALSE(Linker()->loadModule(foreign.c_str(), true));
    EXPECT_EQ(GetModuleHandleW(foreign.c_str()), nullptr) << "a refused plug-in must be unloaded again";
    EXPECT_EQ(acedRegCmds()->lookupLocalCmd(L"ZONIMAX"), nullptr);
    EXPECT_NE(host::CommandLine::instance().text().find(L"was built for host API"), std::wstring::npos);
}

TEST(ModuleLoadTest, NoModuleObjectWhenMemoryRunsOutAndALaterLoadWorks)
{
    // The single failure is used up by the first load, so the second one, with the same path, runs
    // with normal memory. Having no TearDown, the test unloads the plug-in itself.
    host::FailNextAllocations(1);
    EXPECT_FALSE(Linker()->loadModule(kPlugin.c_str(), false));
    EXPECT_FALSE(Linker()->isApplicationLoaded(kPlugin.c_str()));
    ASSERT_TRUE(Linker()->loadModule(kPlugin.c_str(), false));
    EXPECT_NE(acedRegCmds()->lookupLocalCmd(L"ZONIMAX"), nullptr);
    EXPECT_TRUE(Linker()->unloadModule(kPlugin.c_str(), false));
}
