/*
 * Drives toolkit windows with real messages and checks who answers them: the object's own map, the
 * default or former window procedure, or the control that a notification came from. CProbeWindow
 * is the usual subject, as a window of its own, as a superclass of the edit control and as a
 * subclass of an existing edit. Other tests cover registering and removing window classes,
 * reflection from parent to child, and a contained window whose messages go to its container. Most
 * handlers return distinct numbers, so a result shows which procedure produced it.
 */
#include "toolkit/CWindowImplBase.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <olectl.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/CContainedWindow.h"

namespace {

const UINT kAnswer = WM_USER + 1;
const UINT kPassOn = WM_USER + 2;
const UINT kNested = WM_USER + 3;
const UINT kThrow = WM_USER + 4;

RECT Rect(int width, int height)
{
    return RECT{0, 0, width, height};
}

// Answers kAnswer itself, passes kPassOn on, and sends kPassOn to itself
// from inside the kNested handler.
class CProbeWindow : public tk::CWindowImplBase
{
public:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override
    {
        switch (message) {
        case kAnswer:
            // The handler has to run before IsMsgHandled is read, because it may clear the flag.
            // The map then returns false and the message goes on to the default processing.
            result = OnAnswer(wParam, lParam);
            return IsMsgHandled();
        case kPassOn:
            result = OnPassOn();
            return IsMsgHandled();
        case kNested:
            result = OnNested();
            return IsMsgHandled();
        case kThrow:
            result = OnThrow();
            return IsMsgHandled();
        case WM_SETTEXT:
            result = OnSetText(lParam);
            return IsMsgHandled();
        default:
            return false;
        }
    }

    int finalMessages = 0;
    // Holds each text seen in WM_SETTEXT, in order, which shows that the map got the message even
    // though it passes it on.
    std::vector<std::wstring> texts;

protected:
    void OnFinalMessage(HWND) override { ++finalMessages; }

private:
    LRESULT OnAnswer(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + lParam); }
    // The 99 is there to be dropped: once the flag is cleared, the sender must see the default
    // procedure's answer instead.
    LRESULT OnPassOn()
    {
        SetMsgHandled(false);
        return 99;
    }
    // The inner message clears the handled flag before this handler returns. The 7 reaches the
    // sender only if the flag is kept for each message separately and restored after the nested
    // one.
    LRESULT OnNested()
    {
        SendMessageW(Hwnd(), kPassOn, 0, 0);
        return 7;
    }
    LRESULT OnThrow() { throw std::runtime_error("handler failure"); }
    LRESULT OnSetText(LPARAM lParam)
    {
        texts.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
        // Passing the message on lets the window below store the text, so GetWindowTextW can still
        // read it back.
        SetMsgHandled(false);
        return 0;
    }
};

// A superclass of the system edit control.
class CProbeEdit : public CProbeWindow
{
protected:
    tk::WindowClassInfo GetWndClassInfo() const override
    {
        tk::WindowClassInfo info;
        info.name = L"tk.test.ProbeEdit";
        // Naming a base class makes this a superclass: messages that the map passes on go to the
        // edit's procedure rather than to DefWindowProc.
        info.baseClassName = L"EDIT";
        return info;
    }
};

// Makes a plain system edit that no toolkit object is bound to. Without a parent it has to be a
// popup, since a WS_CHILD window can't be created without one. The caller destroys it.
HWND MakeEdit(HWND parent = nullptr)
{
    return CreateWindowExW(0, L"EDIT", L"", parent != nullptr ? WS_CHILD : WS_POPUP, 0, 0, 100, 20, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST(CWindowImplBaseTest, MapAnswersPassesOnAndKeepsTheHandledFlagOfNestedMessages)
{
    CProbeWindow window;
    ASSERT_NE(window.Create(nullptr, Rect(50, 50), L"probe", WS_POPUP), nullptr);
    struct Row {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
        const char* what;
    };
    const Row rows[] = {
        {kAnswer, 40, 2, 42, "handled by the map"},
        {kPassOn, 0, 0, 0, "passed on to DefWindowProc, whose answer counts"},
        {kNested, 0, 0, 7, "nested pass-on does not unhandle the outer message"},
        {kThrow, 0, 0, 0, "a throwing handler falls back to the default"},
    };
    for (const Row& row : rows) {
        const LRESULT obtained = SendMessageW(window.Hwnd(), row.message, row.wParam, row.lParam);
        EXPECT_EQ(obtained, row.expected) << row.what;
    }
    EXPECT_EQ(tk::CWindowImplRoot::FromHandle(window.Hwnd()), &window);
}

TEST(CWindowImplBaseTest, TheObjectOwnsTheWindowItCreated)
{
    // Declared outside the block so that the handle can still be tested after the object that
    // owned the window is gone.
    HWND hwnd = nullptr;
    {
        CProbeWindow window;
        hwnd = window.Create(nullptr, Rect(50, 50), L"owned", WS_POPUP);
        ASSERT_NE(hwnd, nullptr);
    }
    EXPECT_FALSE(IsWindow(hwnd));

    CProbeWindow window;
    hwnd = window.Create(nullptr, Rect(50, 50), L"destroyed from outside", WS_POPUP);
    DestroyWindow(hwnd);
    // A window destroyed by someone else must leave the object unbound, or its destructor would
    // act on a dead handle.
    EXPECT_EQ(window.Hwnd(), nullptr);
    EXPECT_EQ(window.finalMessages, 1);
}

namespace {

class CLeftClassWindow : public CProbeWindow
{
protected:
    tk::WindowClassInfo GetWndClassInfo() const override
    {
        tk::WindowClassInfo info;
        info.name = L"tk.Test.LeftByAnEarlierLoad";
        return info;
    }
};

}

// A class of this module that an earlier load left registered (its windows
// outlived the teardown) is no failure: the class leads to the toolkit's
// procedure again, and the module's teardown takes it away.
TEST(CWindowImplBaseTest, AClassLeftRegisteredByThisModuleIsTakenOverAndGoesAtTeardown)
{
    const wchar_t* const name = L"tk.Test.LeftByAnEarlierLoad";
    // Window classes are kept per module, so the leftover must be registered under the toolkit's
    // own instance to collide with the one the toolkit registers.
    HINSTANCE instance = tk::ToolkitInstance();
    WNDCLASSEXW left{};
    left.cbSize = sizeof(left);
    // This procedure knows nothing of toolkit objects and would answer kAnswer with 0. The 2 + 3 =
    // 5 expected below therefore shows that the class no longer leads here.
    left.lpfnWndProc = DefWindowProcW;
    left.hInstance = instance;
    left.lpszClassName = name;
    ASSERT_NE(RegisterClassExW(&left), 0);

    {
        CLeftClassWindow window;
        ASSERT_NE(window.Create(nullptr, Rect(50, 50), L"taken over", WS_POPUP), nullptr);
        EXPECT_EQ(SendMessageW(window.Hwnd(), kAnswer, 2, 3), 5) << "bound to its object";
    }
    EXPECT_TRUE(tk::CWindowImplBase::RegisterWindowClass(tk::WindowClassInfo{name})) << "registered once";

    // Windows refuses to unregister a class that still has windows, so the block above has to
    // close its window first.
    tk::CWindowImplBase::UnregisterClasses();
    WNDCLASSEXW after{};
    after.cbSize = sizeof(after);
    EXPECT_FALSE(GetClassInfoExW(instance, name, &after)) << "gone with the module";
    CLeftClassWindow again;
    EXPECT_NE(again.Create(nullptr, Rect(50, 50), L"the next load", WS_POPUP), nullptr);
}

TEST(CWindowImplBaseTest, SuperclassKeepsTheBaseClassBehaviour)
{
    CProbeEdit edit;
    HWND hwnd = edit.Create(nullptr, Rect(100, 20), L"", WS_POPUP | ES_AUTOHSCROLL);
    ASSERT_NE(hwnd, nullptr);
    wchar_t className[64] = L"";
    GetClassNameW(hwnd, className, 64);
    EXPECT_STREQ(className, L"tk.test.ProbeEdit");
    SetWindowTextW(hwnd, L"abc");
    wchar_t text[16] = L"";
    GetWindowTextW(hwnd, text, 16);
    EXPECT_STREQ(text, L"abc");
    // Exactly one entry: the map saw the text once, and passing it on did not bring it back a
    // second time.
    ASSERT_EQ(edit.texts.size(), 1u);
    // The edit's own procedure answers what the map passes on.
    EXPECT_GT(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(hwnd, kAnswer, 1, 2), 3);
}

// Stands for a subclass put on by other code. It finds the next procedure in a window property,
// which therefore has to stay set for as long as this one is installed. Multiplying the answer to
// kAnswer by 10 shows that both procedures ran.
LRESULT CALLBACK ForeignProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(hwnd, L"test.previous"));
    if (message == kAnswer)
        return CallWindowProcW(previous, hwnd, message, wParam, lParam) * 10;
    return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

TEST(CWindowImplBaseTest, SubclassChainsToTheOriginalProcedureAndGivesItBack)
{
    HWND hwnd = MakeEdit();
    ASSERT_NE(hwnd, nullptr);
    // Kept to check later that unsubclassing puts back exactly this procedure.
    const LONG_PTR original = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
    {
        CProbeWindow probe;
        ASSERT_TRUE(probe.SubclassWindow(hwnd));
        CProbeWindow second;
        EXPECT_FALSE(second.SubclassWindow(hwnd)) << "one object per window";

        SetWindowTextW(hwnd, L"chained");
        wchar_t text[16] = L"";
        GetWindowTextW(hwnd, text, 16);
        EXPECT_STREQ(text, L"chained") << "the edit still stores its text";
        EXPECT_EQ(probe.texts.size(), 1u);

        // A foreign subclass on top: ours stays in the chain and refuses to
        // cut it off.
        SetPropW(hwnd, L"test.previous",
                 reinterpret_cast<HANDLE>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForeignProc))));
        // The probe answers 2 + 3 = 5 and the foreign procedure on top makes it 50.
        EXPECT_EQ(SendMessageW(hwnd, kAnswer, 2, 3), 50);
        // The window's current procedure is the foreign one. Putting the edit's procedure back now
        // would drop the foreign one from the chain, so the call must refuse and leave the probe
        // bound.
        EXPECT_EQ(probe.UnsubclassWindow(), nullptr);
        // Takes the foreign procedure off again, which makes the probe's procedure the topmost and
        // lets the next unsubclass succeed.
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(hwnd, L"test.previous")));
        RemovePropW(hwnd, L"test.previous");

        EXPECT_EQ(probe.UnsubclassWindow(), hwnd);
        EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), original);
        // Bound once more so that the end of the block tests the destructor, which has to
        // unsubclass by itself.
        EXPECT_TRUE(probe.SubclassWindow(hwnd));
    }
    EXPECT_TRUE(IsWindow(hwnd)) << "a subclassed window is not the object's to destroy";
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), original);
    // A probe still in the chain would answer 1 + 1 = 2; the bare edit answers 0.
    EXPECT_EQ(SendMessageW(hwnd, kAnswer, 1, 1), 0);
    DestroyWindow(hwnd);
}

// Reflects what it does not handle; the child answers the reflected codes.
class CReflectingParent : public tk::CWindowImplBase
{
public:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override
    {
        return ReflectNotifications(hwnd, message, wParam, lParam, result);
    }
};

class CReflectedChild : public tk::CWindowImplBase
{
public:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override
    {
        switch (message) {
        case OCM_COMMAND:
            result = OnReflectedCommand(wParam);
            return IsMsgHandled();
        case OCM_NOTIFY:
            result = OnReflectedNotify(lParam);
            return IsMsgHandled();
        default:
            // Records reflected messages that have no case of their own, such as the colour
            // message, and still leaves the answer to the default reflection. Ordinary messages
            // lie below OCM__BASE and are not recorded.
            if (message >= OCM__BASE)
                reflected.push_back(message);
            return DefaultReflectionHandler(hwnd, message, wParam, lParam, result);
        }
    }

    std::vector<UINT> reflected;

private:
    LRESULT OnReflectedCommand(WPARAM wParam)
    {
        reflected.push_back(OCM_COMMAND);
        // The 5 for a click and 6 for any other code let a test see that the notification code
        // survived reflection.
        return HIWORD(wParam) == BN_CLICKED ? 5 : 6;
    }
    LRESULT OnReflectedNotify(LPARAM lParam)
    {
        reflected.push_back(OCM_NOTIFY);
        return reinterpret_cast<const NMHDR*>(lParam)->code == NM_CLICK ? 9 : 0;
    }
};

TEST(CWindowImplBaseTest, NotificationsGoBackToTheControlThatSentThem)
{
    CReflectingParent parent;
    ASSERT_NE(parent.Create(nullptr, Rect(200, 200), L"parent", WS_POPUP), nullptr);
    CReflectedChild child;
    HWND childHwnd = child.Create(parent.Hwnd(), Rect(20, 20), L"", WS_CHILD, 0, 77);
    ASSERT_NE(childHwnd, nullptr);
    child.reflected.clear();

    // A notification names its sender in the header, not in lParam itself. NM_CLICK is negative
    // and the code field unsigned, hence the cast.
    NMHDR click{childHwnd, 77, static_cast<UINT>(NM_CLICK)};
    HDC dc = GetDC(parent.Hwnd());
    struct Row {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool reachesChild;
        bool nonZero;
        const char* what;
    };
    // BN_CLICKED is 0, so the first and last rows carry the same wParam. Only the null lParam
    // tells the menu command from the button click, and it must keep the message from the child.
    const Row rows[] = {
        {WM_COMMAND, MAKEWPARAM(77, BN_CLICKED), reinterpret_cast<LPARAM>(childHwnd), true, true, "command"},
        {WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&click), true, true, "notify"},
        {WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(childHwnd), true, true,
         "colour: default reflection gives the default brush"},
        {WM_COMMAND, MAKEWPARAM(77, 0), 0, false, false, "a menu command names no control"},
    };
    for (const Row& row : rows) {
        // Cleared for each row, or a message recorded by an earlier row would pass for this one's.
        child.reflected.clear();
        const LRESULT obtained = SendMessageW(parent.Hwnd(), row.message, row.wParam, row.lParam);
        EXPECT_EQ(!child.reflected.empty(), row.reachesChild) << row.what;
        EXPECT_EQ(obtained != 0, row.nonZero) << row.what << ": obtained " << obtained;
    }
    ReleaseDC(parent.Hwnd(), dc);
    // The table checks only for a non-zero answer; this checks that the child's own value comes
    // back through the parent unchanged.
    EXPECT_EQ(SendMessageW(parent.Hwnd(), WM_COMMAND, MAKEWPARAM(77, BN_CLICKED), reinterpret_cast<LPARAM>(childHwnd)), 5);
}

// A parent whose map handles nothing: reflection is the dispatcher's own
// default, so an owner-drawn child works under a parent that forgets it.
class CSilentParent : public tk::CWindowImplBase
{
public:
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return false; }
};

TEST(CWindowImplBaseTest, ReflectionIsTheDefaultAndReachesOnlyWindowsOfTheToolkit)
{
    CSilentParent parent;
    ASSERT_NE(parent.Create(nullptr, Rect(200, 200), L"parent", WS_POPUP), nullptr);
    CReflectedChild child;
    HWND childHwnd = child.Create(parent.Hwnd(), Rect(20, 20), L"", WS_CHILD, 0, 77);
    ASSERT_NE(childHwnd, nullptr);
    child.reflected.clear();
    NMHDR click{childHwnd, 77, static_cast<UINT>(NM_CLICK)};
    EXPECT_EQ(SendMessageW(parent.Hwnd(), WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&click)), 9);
    EXPECT_EQ(SendMessageW(parent.Hwnd(), WM_COMMAND, MAKEWPARAM(77, BN_CLICKED), reinterpret_cast<LPARAM>(childHwnd)),
              5);
    // Each notification has to arrive exactly once and in the order sent; reflecting one twice
    // would lengthen the list.
    EXPECT_EQ(child.reflected, (std::vector<UINT>{OCM_NOTIFY, OCM_COMMAND}));

    // A plain static control knows no reflected messages: its colour
    // message gets the parent's default processing, a real brush.
    HWND plain = CreateWindowExW(0, L"STATIC", L"x", WS_CHILD, 0, 0, 10, 10, parent.Hwnd(), nullptr, nullptr, nullptr);
    HDC dc = GetDC(parent.Hwnd());
    EXPECT_NE(SendMessageW(parent.Hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(plain)),
              0);
    ReleaseDC(parent.Hwnd(), dc);
}

TEST(CWindowImplBaseTest, AnObjectThatCannotUnsubclassLeavesTheOriginalProcedureInTheChain)
{
    HWND hwnd = MakeEdit();
    {
        CProbeWindow probe;
        // The probe is destroyed at the end of this block while ForeignProc is the window's
        // procedure, so its destructor can't put the edit's procedure back.
        ASSERT_TRUE(probe.SubclassWindow(hwnd));
        SetPropW(hwnd, L"test.previous",
                 reinterpret_cast<HANDLE>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForeignProc))));
    }
    // The object is gone with the foreign procedure still on top of ours:
    // what passes through ours still reaches the edit (DefWindowProc would
    // know no edit message).
    EXPECT_GT(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 0);
    // Setting the limit and reading back 12 shows that messages which change the edit get through,
    // not only queries.
    SendMessageW(hwnd, EM_SETLIMITTEXT, 12, 0);
    EXPECT_EQ(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 12);
    DestroyWindow(hwnd);
    RemovePropW(hwnd, L"test.previous");
}

TEST(CWindowImplBaseTest, DialogControlIsSubclassedByItsId)
{
    CSilentParent parent;
    ASSERT_NE(parent.Create(nullptr, Rect(200, 200), L"parent", WS_POPUP), nullptr);
    // For a child window the menu argument carries the control id, here 42.
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 50, 20, parent.Hwnd(),
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(42)), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    CProbeWindow probe;
    // The failed attempt must leave the probe unbound, since the same object is used for the real
    // control next.
    EXPECT_FALSE(probe.SubclassDlgItem(parent.Hwnd(), 43)) << "no control of that id";
    ASSERT_TRUE(probe.SubclassDlgItem(parent.Hwnd(), 42));
    EXPECT_EQ(probe.Hwnd(), edit);
    EXPECT_EQ(SendMessageW(edit, kAnswer, 4, 5), 9);
    probe.UnsubclassWindow();
}

// Holds an edit whose keys it filters in its alternate map: digits never
// reach the edit.
class CDigitFilter : public tk::CMessageMap
{
public:
    // Ties the edit to this object and to map 1, the number that comes back as mapId with the
    // edit's messages.
    CDigitFilter() : edit(this, 1) {}

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) override
    {
        if (mapId == 1 && message == WM_CHAR) {
            result = OnEditChar(wParam);
            return IsMsgHandled();
        }
        return false;
    }

    tk::CContainedWindow edit;

private:
    // Works by swallowing: a digit stays handled and goes no further, while any other character
    // clears the flag and so reaches the edit.
    LRESULT OnEditChar(WPARAM wParam)
    {
        if (wParam < L'0' || wParam > L'9')
            SetMsgHandled(false);
        return 0;
    }
};

TEST(CWindowImplBaseTest, ContainedWindowSendsItsMessagesToTheContainersAlternateMap)
{
    HWND hwnd = MakeEdit();
    CDigitFilter filter;
    ASSERT_TRUE(filter.edit.SubclassWindow(hwnd));
    // Sent directly, so the edit needs no keyboard focus. Of the five characters 1, 2 and 3 are
    // swallowed, while a and b pass, which leaves "ab".
    for (wchar_t c : std::wstring(L"1a2b3"))
        SendMessageW(hwnd, WM_CHAR, c, 0);
    wchar_t text[16] = L"";
    GetWindowTextW(hwnd, text, 16);
    EXPECT_STREQ(text, L"ab");
    filter.edit.UnsubclassWindow();
    DestroyWindow(hwnd);
}

}
