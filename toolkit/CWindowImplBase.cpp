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

// The procedure a subclassed window had before us, kept on the window
// itself: when our object has to let go while another procedure sits on top
// of ours, our procedure stays in the chain and must still pass every
// message on to the original one.
const wchar_t kOriginalProcProperty[] = L"tk.CWindowImplBase.original";

WNDPROC OriginalProcOf(HWND hwnd)
{
    auto* proc = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOriginalProcProperty));
    return proc != nullptr ? proc : ::DefWindowProcW;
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

bool CWindowImplBase::RegisterWindowClass(const WindowClassInfo& info, WNDPROC* baseProc)
{
    HINSTANCE instance = ToolkitInstance();
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto found = Registry().find(info.name);
    if (found == Registry().end()) {
        RegisteredClass registered;
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        if (!info.baseClassName.empty()) {
            if (!GetClassInfoExW(nullptr, info.baseClassName.c_str(), &wc)
                && !GetClassInfoExW(instance, info.baseClassName.c_str(), &wc)) {
                LogFailure("\ntk: the base class of a superclass is unknown");
                return false;
            }
            registered.baseProc = wc.lpfnWndProc;
        } else {
            wc.style = info.style;
            wc.hCursor = LoadCursorW(nullptr, info.cursor);
            wc.hbrBackground = info.background;
        }
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = StartWindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = info.name.c_str();
        registered.atom = RegisterClassExW(&wc);
        if (registered.atom == 0 && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
            // This module's own class, left by an earlier load whose windows
            // outlived its teardown: registered again so that it leads to
            // this procedure, or, while such a window still holds it, taken
            // as it is.
            if (UnregisterClassW(info.name.c_str(), instance)) {
                registered.atom = RegisterClassExW(&wc);
            } else {
                WNDCLASSEXW existing{};
                existing.cbSize = sizeof(existing);
                registered.atom = static_cast<ATOM>(GetClassInfoExW(instance, info.name.c_str(), &existing));
            }
        }
        if (registered.atom == 0) {
            LogFailure("\ntk: RegisterClassExW failed");
            return false;
        }
        registered.instance = instance;
        found = Registry().emplace(info.name, registered).first;
        static bool s_termRegistered = false;
        if (!s_termRegistered) {
            s_termRegistered = true;
            CModule::Instance().AddObjectMapEntry({nullptr, &CWindowImplBase::UnregisterClasses});
        }
    }
    if (baseProc != nullptr)
        *baseProc = found->second.baseProc;
    return true;
}

HWND CWindowImplBase::Create(HWND parent, const RECT& rect, const wchar_t* text, DWORD style, DWORD exStyle, UINT id)
{
    if (m_hwnd != nullptr)
        return nullptr;
    const WindowClassInfo info = GetWndClassInfo();
    HINSTANCE instance = ToolkitInstance();
    if (!RegisterWindowClass(info, &m_defaultProc))
        return nullptr;
    m_subclassed = false;
    detail::CreatingObject() = this;
    HWND hwnd = CreateWindowExW(exStyle, info.name.c_str(), text, style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent,
                                (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr,
                                instance, nullptr);
    detail::CreatingObject() = nullptr;
    if (hwnd == nullptr)
        LogFailure("\ntk: CreateWindowExW failed");
    return hwnd;
}

bool CWindowImplBase::SubclassWindow(HWND hwnd)
{
    if (m_hwnd != nullptr || !::IsWindow(hwnd) || FromHandle(hwnd) != nullptr)
        return false;
    Bind(hwnd);
    m_defaultProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowImplBase::WindowProc)));
    SetPropW(hwnd, kOriginalProcProperty, reinterpret_cast<HANDLE>(m_defaultProc));
    m_subclassed = true;
    return true;
}

bool CWindowImplBase::SubclassDlgItem(HWND dialog, int id)
{
    HWND control = dialog != nullptr ? GetDlgItem(dialog, id) : nullptr;
    return control != nullptr && SubclassWindow(control);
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
    RemovePropW(m_hwnd, kOriginalProcProperty);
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
    if (self == nullptr) {
        // An object that let go of a window it could not unsubclass.
        const WNDPROC original = OriginalProcOf(hwnd);
        if (message == WM_NCDESTROY)
            RemovePropW(hwnd, kOriginalProcProperty);
        return CallWindowProcW(original, hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    const WNDPROC defaultProc = self->m_defaultProc;
    // What the map leaves: a notification of a child goes back to it, and a
    // notification that came back to us gets the default processing of the
    // original message; everything else goes to the default procedure.
    if (!self->DispatchGuarded(hwnd, message, wParam, lParam, result)
        && !ReflectNotifications(hwnd, message, wParam, lParam, result)
        && !DefaultReflectionHandler(hwnd, message, wParam, lParam, result))
        result = CallWindowProcW(defaultProc, hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        RemovePropW(hwnd, kOriginalProcProperty);
        // The window is gone: give a subclassed window its procedure back
        // (it still gets messages of its own teardown) and free the object
        // to go.
        if (self->m_subclassed
            && GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CWindowImplBase::WindowProc))
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(defaultProc));
        self->Unbind();
        self->m_subclassed = false;
        try {
            self->OnFinalMessage(hwnd);
        } catch (...) {
            LogFailure("\ntk: exception in OnFinalMessage");
        }
    }
    return result;
}

}
