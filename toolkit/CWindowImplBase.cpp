/*
 * Creates or subclasses windows and routes their messages to the C++ object bound to them. Create
 * registers a class on first use, publishes the object through CreatingObject, and lets
 * StartWindowProc bind it on the first message and hand over to WindowProc. WindowProc offers each
 * message to the object's map, then to the saved default procedure, and unbinds on WM_NCDESTROY.
 * The class registry is shared by the whole process and is used only under its mutex.
 */
#include "toolkit/CWindowImplBase.h"

#include <map>
#include <mutex>

#include "toolkit/CModule.h"

namespace tk {
namespace {

struct RegisteredClass {
    ATOM atom = 0;
    HINSTANCE instance = nullptr;
    // Stays DefWindowProcW for a plain class; a superclass stores its base class's procedure here
    // before its own replaces it in the registration.
    WNDPROC baseProc = ::DefWindowProcW;
};

std::mutex& RegistryMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

// Keyed by class name. Callers hold RegistryMutex for as long as they use the map or an iterator
// into it.
std::map<std::wstring, RegisteredClass>& Registry()
{
    static std::map<std::wstring, RegisteredClass> s_registry;
    return s_registry;
}

}

CWindowImplBase::~CWindowImplBase()
{
    if (m_hwnd == nullptr)
        return;
    // Success has already unbound the object and restored the original procedure, so nothing is
    // left to do.
    if (m_subclassed && UnsubclassWindow() != nullptr)
        return;
    // The derived object is gone already, so its map must not see the
    // teardown messages: the window goes back to its default procedure
    // before it is destroyed.  A subclassed window that another procedure
    // sits on is only unbound, so that nothing reaches a dead object.
    HWND hwnd = m_hwnd;
    const bool owned = !m_subclassed;
    // A superclass window gets its base procedure back here, so the base still sees the teardown
    // messages. WindowProc is bypassed, hence OnFinalMessage does not run on this path.
    if (owned)
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_defaultProc));
    Unbind();
    if (owned)
        ::DestroyWindow(hwnd);
}

// An override that changes the style, cursor, background or base class must also change the name:
// Create looks classes up by name alone, and the first registration under a name serves every
// later window.
WindowClassInfo CWindowImplBase::GetWndClassInfo() const
{
    WindowClassInfo info;
    info.name = L"tk.Window";
    return info;
}

HWND CWindowImplBase::Create(HWND parent, const RECT& rect, const wchar_t* text, DWORD style, DWORD exStyle, UINT id)
{
    if (m_hwnd != nullptr)
        return nullptr;
    const WindowClassInfo info = GetWndClassInfo();
    HINSTANCE instance = ToolkitInstance();
    {
        // The lock ends before CreateWindowExW runs. A handler may create child windows during
        // creation, and taking this non-recursive mutex again on the same thread would deadlock.
        std::lock_guard<std::mutex> lock(RegistryMutex());
        auto found = Registry().find(info.name);
        if (found == Registry().end()) {
            RegisteredClass registered;
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            if (!info.baseClassName.empty()) {
                // System classes are found with a null instance; classes registered by the
                // toolkit's own module need the second lookup.
                if (!GetClassInfoExW(nullptr, info.baseClassName.c_str(), &wc)
                    && !GetClassInfoExW(instance, info.baseClassName.c_str(), &wc)) {
                    LogFailure("\ntk: the base class of a superclass is unknown");
                    return nullptr;
                }
                registered.baseProc = wc.lpfnWndProc;
            } else {
                // Style, cursor and background from info count only here; a superclass keeps those
                // of its base.
                wc.style = info.style;
                wc.hCursor = LoadCursorW(nullptr, info.cursor);
                wc.hbrBackground = info.background;
            }
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = StartWindowProc;
            wc.hInstance = instance;
            wc.lpszClassName = info.name.c_str();
            registered.atom = RegisterClassExW(&wc);
            // Nothing has been stored in the registry yet, so a later Create tries the
            // registration again.
            if (registered.atom == 0) {
                LogFailure("\ntk: RegisterClassExW failed");
                return nullptr;
            }
            registered.instance = instance;
            found = Registry().emplace(info.name, registered).first;
            // A plain flag is enough because the registry lock is held here.
            static bool s_termRegistered = false;
            if (!s_termRegistered) {
                s_termRegistered = true;
                CModule::Instance().AddObjectMapEntry({nullptr, &CWindowImplBase::UnregisterClasses});
            }
        }
        // Must be set before the window exists, since messages already reach WindowProc while
        // CreateWindowExW is running.
        m_defaultProc = found->second.baseProc;
    }
    m_subclassed = false;
    detail::CreatingObject() = this;
    // The rectangle holds edges, the call wants a size: {10, 20, 110, 70} gives a 100 by 50 window
    // at (10, 20). The id is passed only for WS_CHILD, because for other windows that argument is
    // a menu handle.
    HWND hwnd = CreateWindowExW(exStyle, info.name.c_str(), text, style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent,
                                (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr,
                                instance, nullptr);
    // StartWindowProc normally clears this itself; when creation fails before any message arrives,
    // the pointer would otherwise bind the next window to this object.
    detail::CreatingObject() = nullptr;
    if (hwnd == nullptr)
        LogFailure("\ntk: CreateWindowExW failed");
    return hwnd;
}

bool CWindowImplBase::SubclassWindow(HWND hwnd)
{
    // One object holds one window and one window one object, so either side being taken refuses
    // the call.
    if (m_hwnd != nullptr || !::IsWindow(hwnd) || FromHandle(hwnd) != nullptr)
        return false;
    // Bound before the procedure is swapped, so that WindowProc finds the object from its first
    // message on.
    Bind(hwnd);
    m_defaultProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowImplBase::WindowProc)));
    m_subclassed = true;
    return true;
}

HWND CWindowImplBase::UnsubclassWindow()
{
    if (!m_subclassed || m_hwnd == nullptr)
        return nullptr;
    // Someone else subclassed the window after us: taking our procedure out
    // would cut theirs off too.
    if (GetWindowLongPtrW(m_hwnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&CWindowImplBase::WindowProc))
        return nullptr;
    SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_defaultProc));
    HWND hwnd = m_hwnd;
    Unbind();
    m_subclassed = false;
    m_defaultProc = ::DefWindowProcW;
    return hwnd;
}

void CWindowImplBase::DestroyWindow()
{
    if (m_hwnd != nullptr && !m_subclassed)
        ::DestroyWindow(m_hwnd);
}

LRESULT CWindowImplBase::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(m_defaultProc, m_hwnd, message, wParam, lParam);
}

LRESULT CWindowImplBase::DefWindowProc()
{
    const MSG* current = GetCurrentMessage();
    // Outside a handler there is no current message, and the answer is 0.
    return current != nullptr ? DefWindowProc(current->message, current->wParam, current->lParam) : 0;
}

void CWindowImplBase::UnregisterClasses()
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // A class is identified by name and module together, hence the instance kept from
    // registration.
    for (const auto& entry : Registry())
        UnregisterClassW(entry.first.c_str(), entry.second.instance);
    Registry().clear();
}

LRESULT CALLBACK CWindowImplBase::StartWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CWindowImplBase*>(detail::CreatingObject());
    if (self == nullptr) {
        // A window of our class made by someone else (a dialog template,
        // for one) has no object to bind.
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // Cleared before any handler runs, so that a child window created in one does not bind to this
    // object.
    detail::CreatingObject() = nullptr;
    self->Bind(hwnd);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowImplBase::WindowProc));
    return WindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK CWindowImplBase::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CWindowImplBase*>(FromHandle(hwnd));
    if (self == nullptr)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    // Copied before dispatch: a handler that calls UnsubclassWindow resets m_defaultProc, yet this
    // message must still reach the original procedure.
    const WNDPROC defaultProc = self->m_defaultProc;
    if (!self->DispatchGuarded(hwnd, message, wParam, lParam, result))
        result = CallWindowProcW(defaultProc, hwnd, message, wParam, lParam);
    // Runs after the handlers and the default processing, which still need the binding for this
    // last message.
    if (message == WM_NCDESTROY) {
        // The window is gone: give a subclassed window its procedure back
        // (it still gets messages of its own teardown) and free the object
        // to go.
        if (self->m_subclassed
            && GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CWindowImplBase::WindowProc))
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(defaultProc));
        self->Unbind();
        self->m_subclassed = false;
        try {
            // Nothing touches self after this call, so an override may delete the object; its
            // destructor then finds no window and returns at once.
            self->OnFinalMessage(hwnd);
        } catch (...) {
            LogFailure("\ntk: exception in OnFinalMessage");
        }
    }
    return result;
}

}
