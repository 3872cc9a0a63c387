#pragma once
// The suite's UI framework Pavilo.dll as the library calls it.
//
// Operation positions are exact: position N is the N-th entry of the
// interface's operation table (0 to 2 are QueryInterface, AddRef, Release);
// the number after each operation is its position. A VN_RESERVED_SLOT is a
// position the library never calls. The element interfaces share positions
// 3 to 57, declared once in Isite_base; each typed interface derives from it
// and declares only its own positions from 58 on, because the typed tables
// reuse those for operations of their own. Positions 71 and 73 (skin, text
// style) are on every element table except the list header's.
//
// Isite_skin, Isite_registry, Isite_window and Isite_companion are reached
// only through other objects; their identifiers are our own.
//
// Positions this header assigns itself, where the library calls an operation
// of the framework whose place the framework does not publish:
//   Isite 24 GetStyle           the style query before the clean tip moves
//   Isite 22 GetCompanion       typed: the page window's companion object
//   Isite_companion 21 Refresh  called after icons or rows were removed
//   Isite_text 61 SetTextAlign  the (4, 0) call on a row's suggestion text
//   Isite_text 63 SetTextState  the (0, 4, 1) state call on the rescan link
//   Isite_button 66 SetImage    the picture of the result view's buttons
//   Isite_element/_panel/_list 69 AfterRemove  the call with 0 that follows
//                               taking a drawn icon out of its parent
// This framework has no use for the layout call with 15 and the (1, 0x21)
// call on the main list; the library does not make them.
#include "VarnolithAbi.h"
#include <oaidl.h>
#include <ocidl.h>

namespace PaviloUI {

struct Isite;
struct Isite_companion;
struct Isite_registry;
struct Isite_resource;
struct Isite_skin;
struct Isite_window;

// Made through CLSID_site_engine.
struct Isite_engine : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateSite(GUID clsid, GUID iid, BSTR name, void** out) = 0; // 3
    VN_RESERVED_SLOT(4)
    virtual HRESULT STDMETHODCALLTYPE GetRegistry(Isite_registry** registry) = 0; // 5
    virtual HRESULT STDMETHODCALLTYPE GetSkin(Isite_skin** skin) = 0;             // 6
};

// The skin manager (Isite_engine::GetSkin). Kinds: 2 font, 9 element skin,
// 11 text style, 14 window skin, each asked for with its own identifier.
struct Isite_skin : IUnknown {
    VN_RESERVED_SLOT(3)
    VN_RESERVED_SLOT(4)
    VN_RESERVED_SLOT(5)
    VN_RESERVED_SLOT(6)
    virtual HRESULT STDMETHODCALLTYPE GetSkinObject(GUID iid, int kind, BSTR name, IUnknown** out) = 0; // 7
};

// Queried from the skin manager.
struct Isite_theme : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE LoadXml(BSTR path) = 0; // 3
    virtual HRESULT STDMETHODCALLTYPE LoadUi(BSTR path) = 0;  // 4
};

// Resource tables per window handle (0: the shared table).
struct Isite_registry : IUnknown {
    VN_RESERVED_SLOT(3)
    VN_RESERVED_SLOT(4)
    VN_RESERVED_SLOT(5)
    VN_RESERVED_SLOT(6)
    VN_RESERVED_SLOT(7)
    VN_RESERVED_SLOT(8)
    VN_RESERVED_SLOT(9)
    VN_RESERVED_SLOT(10)
    VN_RESERVED_SLOT(11)
    VN_RESERVED_SLOT(12)
    virtual HRESULT STDMETHODCALLTYPE Register(HWND hwnd, Isite_resource* table) = 0; // 13
    virtual HRESULT STDMETHODCALLTYPE Unregister(HWND hwnd) = 0; // 14
};

// Made through CLSID_site_loader.
struct Isite_loader : IUnknown {
    VN_RESERVED_SLOT(3)
    VN_RESERVED_SLOT(4)
    VN_RESERVED_SLOT(5)
    VN_RESERVED_SLOT(6)
    virtual HRESULT STDMETHODCALLTYPE CreateOnWindow(BSTR path, HWND hwnd, int reserved, Isite_window** window) = 0; // 7
    VN_RESERVED_SLOT(8)
    VN_RESERVED_SLOT(9)
    VN_RESERVED_SLOT(10)
    virtual HRESULT STDMETHODCALLTYPE CreateInSite(BSTR path, Isite* parent, Isite** root) = 0; // 11
};

// A window built on an existing window handle.
struct Isite_window : IUnknown {
    VN_RESERVED_SLOT(3)
    VN_RESERVED_SLOT(4)
    VN_RESERVED_SLOT(5)
    VN_RESERVED_SLOT(6)
    VN_RESERVED_SLOT(7)
    VN_RESERVED_SLOT(8)
    VN_RESERVED_SLOT(9)
    virtual HRESULT STDMETHODCALLTYPE GetRootSite(Isite** root) = 0; // 10
    VN_RESERVED_SLOT(11)
    VN_RESERVED_SLOT(12)
    virtual HRESULT STDMETHODCALLTYPE Detach() = 0; // 13
    VN_RESERVED_SLOT(14)
    VN_RESERVED_SLOT(15)
    VN_RESERVED_SLOT(16)
    VN_RESERVED_SLOT(17)
    VN_RESERVED_SLOT(18)
    VN_RESERVED_SLOT(19)
    VN_RESERVED_SLOT(20)
    VN_RESERVED_SLOT(21)
    VN_RESERVED_SLOT(22)
    VN_RESERVED_SLOT(23)
    VN_RESERVED_SLOT(24)
    VN_RESERVED_SLOT(25)
    VN_RESERVED_SLOT(26)
    virtual HRESULT STDMETHODCALLTYPE SetWindowSkin(IUnknown* skin) = 0; // 27
};

// Made through CLSID_site_resource: the resource part of a window XML.
struct Isite_resource : IUnknown {
    VN_RESERVED_SLOT(3)
    VN_RESERVED_SLOT(4)
    VN_RESERVED_SLOT(5)
    VN_RESERVED_SLOT(6)
    virtual HRESULT STDMETHODCALLTYPE GetString(BSTR name, BSTR* text) = 0; // 7
    VN_RESERVED_SLOT(8)
    VN_RESERVED_SLOT(9)
    VN_RESERVED_SLOT(10)
    VN_RESERVED_SLOT(11)
    virtual HRESULT STDMETHODCALLTYPE Load(int reserved, BSTR path) = 0; // 12
    VN_RESERVED_SLOT(13)
    VN_RESERVED_SLOT(14)
    VN_RESERVED_SLOT(15)
    VN_RESERVED_SLOT(16)
    VN_RESERVED_SLOT(17)
    virtual HRESULT STDMETHODCALLTYPE GetImage(BSTR name, IUnknown** image) = 0; // 18
};

// Element attributes by number.
struct Isite_attr : IUnknown {
    VN_RESERVED_SLOT(3)
    VN_RESERVED_SLOT(4)
    VN_RESERVED_SLOT(5)
    VN_RESERVED_SLOT(6)
    virtual HRESULT STDMETHODCALLTYPE GetAttr(int id, void* buffer, int size) = 0; // 7
    VN_RESERVED_SLOT(8)
    virtual HRESULT STDMETHODCALLTYPE SetAttr(int id, INT_PTR value, int r1, int r2, int r3) = 0; // 9
};

// Implemented by a program-drawn element that aggregates CLSID_site_inner.
// The framework calls these ten callbacks; OnDraw when the element paints.
// The others are the framework's notifications, declared with their exact
// argument counts (standard calls: the callee clears the stack).
struct Isite_outer : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Notify3(DWORD a, DWORD b) = 0;                   // 3
    virtual HRESULT STDMETHODCALLTYPE Notify4(DWORD a, DWORD b) = 0;                   // 4
    virtual HRESULT STDMETHODCALLTYPE OnDraw(HDC dc, int reserved) = 0;                // 5
    virtual HRESULT STDMETHODCALLTYPE Notify6(DWORD a, DWORD b, DWORD c, DWORD d) = 0; // 6
    virtual HRESULT STDMETHODCALLTYPE Notify7(DWORD a) = 0;                            // 7
    virtual HRESULT STDMETHODCALLTYPE Notify8(DWORD a, DWORD b, DWORD c) = 0;          // 8
    virtual HRESULT STDMETHODCALLTYPE Notify9(DWORD a) = 0;                            // 9
    virtual HRESULT STDMETHODCALLTYPE Notify10() = 0;                                  // 10
    virtual HRESULT STDMETHODCALLTYPE Notify11(DWORD a, DWORD b) = 0;                  // 11
    virtual HRESULT STDMETHODCALLTYPE Notify12(DWORD a, DWORD b) = 0;                  // 12
};

// The companion object of a page window (Isite::GetCompanion). The main page
// refreshes it after it removed icons or rows.
struct Isite_companion : IUnknown {
    VN_RESERVED_SLOT(3)
    VN_RESERVED_SLOT(4)
    VN_RESERVED_SLOT(5)
    VN_RESERVED_SLOT(6)
    VN_RESERVED_SLOT(7)
    VN_RESERVED_SLOT(8)
    VN_RESERVED_SLOT(9)
    VN_RESERVED_SLOT(10)
    VN_RESERVED_SLOT(11)
    VN_RESERVED_SLOT(12)
    VN_RESERVED_SLOT(13)
    VN_RESERVED_SLOT(14)
    VN_RESERVED_SLOT(15)
    VN_RESERVED_SLOT(16)
    VN_RESERVED_SLOT(17)
    VN_RESERVED_SLOT(18)
    VN_RESERVED_SLOT(19)
    VN_RESERVED_SLOT(20)
    virtual HRESULT STDMETHODCALLTYPE Refresh() = 0; // 21
};

// Positions 3 to 57, the same on every element table, so style, rectangle
// and user-data calls work on any typed element pointer. Never asked for
// by itself: it has no identifier.
struct Isite_base : IUnknown {
    VN_RESERVED_SLOT(3)
    VN_RESERVED_SLOT(4)
    VN_RESERVED_SLOT(5)
    VN_RESERVED_SLOT(6)
    virtual HRESULT STDMETHODCALLTYPE SetTemplateData(IUnknown* data, BSTR text) = 0; // 7
    virtual HRESULT STDMETHODCALLTYPE GetTemplateData(IUnknown** data, int reserved) = 0; // 8
    VN_RESERVED_SLOT(9)
    virtual HRESULT STDMETHODCALLTYPE SetId(int id) = 0; // 10
    virtual HRESULT STDMETHODCALLTYPE GetId(SHORT* id) = 0; // 11
    VN_RESERVED_SLOT(12)
    virtual HRESULT STDMETHODCALLTYPE SetToolTip(BSTR text) = 0; // 13
    VN_RESERVED_SLOT(14)
    VN_RESERVED_SLOT(15)
    virtual HRESULT STDMETHODCALLTYPE GetRect(RECT* rect) = 0; // 16
    virtual HRESULT STDMETHODCALLTYPE SetRect(const RECT* rect, int relayout) = 0; // 17
    VN_RESERVED_SLOT(18)
    virtual HRESULT STDMETHODCALLTYPE GetStringProperty(BSTR* text) = 0; // 19
    VN_RESERVED_SLOT(20)
    VN_RESERVED_SLOT(21)
    virtual HRESULT STDMETHODCALLTYPE GetCompanion(Isite_companion** companion) = 0; // 22
    virtual HRESULT STDMETHODCALLTYPE ModifyStyle(DWORD add, DWORD remove) = 0; // 23
    virtual HRESULT STDMETHODCALLTYPE GetStyle(DWORD* style) = 0; // 24
    VN_RESERVED_SLOT(25)
    virtual HRESULT STDMETHODCALLTYPE ModifyStyleEx(DWORD add, DWORD remove) = 0; // 26
    VN_RESERVED_SLOT(27)
    VN_RESERVED_SLOT(28)
    VN_RESERVED_SLOT(29)
    VN_RESERVED_SLOT(30)
    virtual HRESULT STDMETHODCALLTYPE SetElementSetting(int value) = 0; // 31
    VN_RESERVED_SLOT(32)
    VN_RESERVED_SLOT(33)
    VN_RESERVED_SLOT(34)
    virtual HRESULT STDMETHODCALLTYPE GetObjectProperty(IUnknown** object) = 0; // 35
    VN_RESERVED_SLOT(36)
    VN_RESERVED_SLOT(37)
    VN_RESERVED_SLOT(38)
    virtual HRESULT STDMETHODCALLTYPE Update(int what) = 0; // 39
    VN_RESERVED_SLOT(40)
    virtual HRESULT STDMETHODCALLTYPE GetHwnd(HWND* hwnd) = 0; // 41
    VN_RESERVED_SLOT(42)
    virtual HRESULT STDMETHODCALLTYPE GetParent(Isite** parent) = 0; // 43
    virtual HRESULT STDMETHODCALLTYPE SetParent(Isite* parent) = 0; // 44
    VN_RESERVED_SLOT(45)
    VN_RESERVED_SLOT(46)
    virtual HRESULT STDMETHODCALLTYPE GetUserData(DWORD* data) = 0; // 47
    virtual HRESULT STDMETHODCALLTYPE SetUserData(DWORD data) = 0; // 48
    VN_RESERVED_SLOT(49)
    VN_RESERVED_SLOT(50)
    VN_RESERVED_SLOT(51)
    VN_RESERVED_SLOT(52)
    VN_RESERVED_SLOT(53)
    VN_RESERVED_SLOT(54)
    VN_RESERVED_SLOT(55)
    VN_RESERVED_SLOT(56)
    VN_RESERVED_SLOT(57)
};

// Every element answers it.
struct Isite : Isite_base {
    VN_RESERVED_SLOT(58)
    VN_RESERVED_SLOT(59)
    VN_RESERVED_SLOT(60)
    VN_RESERVED_SLOT(61)
    VN_RESERVED_SLOT(62)
    VN_RESERVED_SLOT(63)
    VN_RESERVED_SLOT(64)
    VN_RESERVED_SLOT(65)
    VN_RESERVED_SLOT(66)
    VN_RESERVED_SLOT(67)
    VN_RESERVED_SLOT(68)
    VN_RESERVED_SLOT(69)
    VN_RESERVED_SLOT(70)
    virtual HRESULT STDMETHODCALLTYPE SetSkin(IUnknown* skin) = 0; // 71
    VN_RESERVED_SLOT(72)
    virtual HRESULT STDMETHODCALLTYPE SetTextStyle(IUnknown* style) = 0; // 73
};

// The element interface of the pop-up windows; the same table as Isite.
struct Isite_control : Isite_base {
    VN_RESERVED_SLOT(58)
    VN_RESERVED_SLOT(59)
    VN_RESERVED_SLOT(60)
    VN_RESERVED_SLOT(61)
    VN_RESERVED_SLOT(62)
    VN_RESERVED_SLOT(63)
    VN_RESERVED_SLOT(64)
    VN_RESERVED_SLOT(65)
    VN_RESERVED_SLOT(66)
    VN_RESERVED_SLOT(67)
    VN_RESERVED_SLOT(68)
    VN_RESERVED_SLOT(69)
    VN_RESERVED_SLOT(70)
    virtual HRESULT STDMETHODCALLTYPE SetSkin(IUnknown* skin) = 0; // 71
    VN_RESERVED_SLOT(72)
    virtual HRESULT STDMETHODCALLTYPE SetTextStyle(IUnknown* style) = 0; // 73
};

// Containers: child lookup. Isite_element, Isite_panel and Isite_list share one table.
struct Isite_element : Isite_base {
    VN_RESERVED_SLOT(58)
    virtual HRESULT STDMETHODCALLTYPE GetItem(VARIANT index, Isite** item) = 0; // 59
    virtual HRESULT STDMETHODCALLTYPE GetCount(int* count) = 0; // 60
    virtual HRESULT STDMETHODCALLTYPE AddChild(Isite* child) = 0; // 61
    virtual HRESULT STDMETHODCALLTYPE RemoveChild(Isite* child) = 0; // 62
    virtual HRESULT STDMETHODCALLTYPE RemoveAll() = 0; // 63
    VN_RESERVED_SLOT(64)
    VN_RESERVED_SLOT(65)
    virtual HRESULT STDMETHODCALLTYPE GetChild(int id, BOOL deep, Isite** child) = 0; // 66
    VN_RESERVED_SLOT(67)
    virtual HRESULT STDMETHODCALLTYPE Relayout() = 0; // 68
    virtual HRESULT STDMETHODCALLTYPE AfterRemove(int what) = 0; // 69
    virtual HRESULT STDMETHODCALLTYPE InsertChild(int position, Isite* child) = 0; // 70
    virtual HRESULT STDMETHODCALLTYPE SetSkin(IUnknown* skin) = 0; // 71
    virtual HRESULT STDMETHODCALLTYPE SetListMode(int mode, int flag) = 0; // 72
    virtual HRESULT STDMETHODCALLTYPE SetTextStyle(IUnknown* style) = 0; // 73
    VN_RESERVED_SLOT(74)
    VN_RESERVED_SLOT(75)
    VN_RESERVED_SLOT(76)
    VN_RESERVED_SLOT(77)
    VN_RESERVED_SLOT(78)
    virtual HRESULT STDMETHODCALLTYPE SetHeader(Isite* header) = 0; // 79
    VN_RESERVED_SLOT(80)
    VN_RESERVED_SLOT(81)
    VN_RESERVED_SLOT(82)
    VN_RESERVED_SLOT(83)
    VN_RESERVED_SLOT(84)
    VN_RESERVED_SLOT(85)
    VN_RESERVED_SLOT(86)
    VN_RESERVED_SLOT(87)
    VN_RESERVED_SLOT(88)
    virtual HRESULT STDMETHODCALLTYPE OnMouseWheel() = 0; // 89
};

// Containers of child elements.
struct Isite_panel : Isite_base {
    VN_RESERVED_SLOT(58)
    virtual HRESULT STDMETHODCALLTYPE GetItem(VARIANT index, Isite** item) = 0; // 59
    virtual HRESULT STDMETHODCALLTYPE GetCount(int* count) = 0; // 60
    virtual HRESULT STDMETHODCALLTYPE AddChild(Isite* child) = 0; // 61
    virtual HRESULT STDMETHODCALLTYPE RemoveChild(Isite* child) = 0; // 62
    virtual HRESULT STDMETHODCALLTYPE RemoveAll() = 0; // 63
    VN_RESERVED_SLOT(64)
    VN_RESERVED_SLOT(65)
    virtual HRESULT STDMETHODCALLTYPE GetChild(int id, BOOL deep, Isite** child) = 0; // 66
    VN_RESERVED_SLOT(67)
    virtual HRESULT STDMETHODCALLTYPE Relayout() = 0; // 68
    virtual HRESULT STDMETHODCALLTYPE AfterRemove(int what) = 0; // 69
    virtual HRESULT STDMETHODCALLTYPE InsertChild(int position, Isite* child) = 0; // 70
    virtual HRESULT STDMETHODCALLTYPE SetSkin(IUnknown* skin) = 0; // 71
    virtual HRESULT STDMETHODCALLTYPE SetListMode(int mode, int flag) = 0; // 72
    virtual HRESULT STDMETHODCALLTYPE SetTextStyle(IUnknown* style) = 0; // 73
    VN_RESERVED_SLOT(74)
    VN_RESERVED_SLOT(75)
    VN_RESERVED_SLOT(76)
    VN_RESERVED_SLOT(77)
    VN_RESERVED_SLOT(78)
    virtual HRESULT STDMETHODCALLTYPE SetHeader(Isite* header) = 0; // 79
    VN_RESERVED_SLOT(80)
    VN_RESERVED_SLOT(81)
    VN_RESERVED_SLOT(82)
    VN_RESERVED_SLOT(83)
    VN_RESERVED_SLOT(84)
    VN_RESERVED_SLOT(85)
    VN_RESERVED_SLOT(86)
    VN_RESERVED_SLOT(87)
    VN_RESERVED_SLOT(88)
    virtual HRESULT STDMETHODCALLTYPE OnMouseWheel() = 0; // 89
};

// Lists of rows, numbered from 0.
struct Isite_list : Isite_base {
    VN_RESERVED_SLOT(58)
    virtual HRESULT STDMETHODCALLTYPE GetItem(VARIANT index, Isite** item) = 0; // 59
    virtual HRESULT STDMETHODCALLTYPE GetCount(int* count) = 0; // 60
    virtual HRESULT STDMETHODCALLTYPE AddItem(Isite* child) = 0; // 61
    virtual HRESULT STDMETHODCALLTYPE RemoveItem(Isite* child) = 0; // 62
    virtual HRESULT STDMETHODCALLTYPE RemoveAll() = 0; // 63
    VN_RESERVED_SLOT(64)
    VN_RESERVED_SLOT(65)
    virtual HRESULT STDMETHODCALLTYPE GetChild(int id, BOOL deep, Isite** child) = 0; // 66
    VN_RESERVED_SLOT(67)
    virtual HRESULT STDMETHODCALLTYPE Relayout() = 0; // 68
    virtual HRESULT STDMETHODCALLTYPE AfterRemove(int what) = 0; // 69
    virtual HRESULT STDMETHODCALLTYPE InsertChild(int position, Isite* child) = 0; // 70
    virtual HRESULT STDMETHODCALLTYPE SetSkin(IUnknown* skin) = 0; // 71
    virtual HRESULT STDMETHODCALLTYPE SetListMode(int mode, int flag) = 0; // 72
    virtual HRESULT STDMETHODCALLTYPE SetTextStyle(IUnknown* style) = 0; // 73
    VN_RESERVED_SLOT(74)
    VN_RESERVED_SLOT(75)
    VN_RESERVED_SLOT(76)
    VN_RESERVED_SLOT(77)
    VN_RESERVED_SLOT(78)
    virtual HRESULT STDMETHODCALLTYPE SetHeader(Isite* header) = 0; // 79
    VN_RESERVED_SLOT(80)
    VN_RESERVED_SLOT(81)
    VN_RESERVED_SLOT(82)
    VN_RESERVED_SLOT(83)
    VN_RESERVED_SLOT(84)
    VN_RESERVED_SLOT(85)
    VN_RESERVED_SLOT(86)
    VN_RESERVED_SLOT(87)
    VN_RESERVED_SLOT(88)
    virtual HRESULT STDMETHODCALLTYPE OnMouseWheel() = 0; // 89
};

// Texts, plain or with the rich-text markup. SetTitleFlag is the setting
// list-header titles get; SetTextAlign is the two-value text call of the
// list rows' suggestion text.
struct Isite_text : Isite_base {
    virtual HRESULT STDMETHODCALLTYPE SetText(BSTR text) = 0; // 58
    VN_RESERVED_SLOT(59)
    virtual HRESULT STDMETHODCALLTYPE SetTextFlag(int flag) = 0; // 60
    virtual HRESULT STDMETHODCALLTYPE SetTextAlign(int align, int reserved) = 0; // 61
    virtual HRESULT STDMETHODCALLTYPE SetTitleFlag(int flag) = 0; // 62
    virtual HRESULT STDMETHODCALLTYPE SetTextState(int a, int b, int c) = 0; // 63
    VN_RESERVED_SLOT(64)
    VN_RESERVED_SLOT(65)
    VN_RESERVED_SLOT(66)
    VN_RESERVED_SLOT(67)
    virtual HRESULT STDMETHODCALLTYPE SetCursor(HCURSOR cursor) = 0; // 68
    VN_RESERVED_SLOT(69)
    VN_RESERVED_SLOT(70)
    virtual HRESULT STDMETHODCALLTYPE SetSkin(IUnknown* skin) = 0; // 71
    VN_RESERVED_SLOT(72)
    virtual HRESULT STDMETHODCALLTYPE SetTextStyle(IUnknown* style) = 0; // 73
};

// Buttons and check boxes; GetCheck gives a non-zero state when checked.
struct Isite_button : Isite_base {
    VN_RESERVED_SLOT(58)
    VN_RESERVED_SLOT(59)
    VN_RESERVED_SLOT(60)
    VN_RESERVED_SLOT(61)
    VN_RESERVED_SLOT(62)
    virtual HRESULT STDMETHODCALLTYPE SetCheck(BOOL checked) = 0; // 63
    virtual HRESULT STDMETHODCALLTYPE GetCheck(SHORT* state) = 0; // 64
    virtual HRESULT STDMETHODCALLTYPE SetCheckImage(IUnknown* image) = 0; // 65
    virtual HRESULT STDMETHODCALLTYPE SetImage(IUnknown* image) = 0; // 66
    VN_RESERVED_SLOT(67)
    virtual HRESULT STDMETHODCALLTYPE SetFont(IUnknown* font) = 0; // 68
    VN_RESERVED_SLOT(69)
    VN_RESERVED_SLOT(70)
    virtual HRESULT STDMETHODCALLTYPE SetSkin(IUnknown* skin) = 0; // 71
    VN_RESERVED_SLOT(72)
    virtual HRESULT STDMETHODCALLTYPE SetTextStyle(IUnknown* style) = 0; // 73
};

// Pictures and movies: delays are a VT_ARRAY|VT_UI4 SAFEARRAY of
// milliseconds; Play mode 0 stops, 1 loops, 2 plays once.
struct Isite_image : Isite_base {
    VN_RESERVED_SLOT(58)
    VN_RESERVED_SLOT(59)
    virtual HRESULT STDMETHODCALLTYPE SetFrameDelays(int count, int reserved, VARIANT delays) = 0; // 60
    VN_RESERVED_SLOT(61)
    VN_RESERVED_SLOT(62)
    virtual HRESULT STDMETHODCALLTYPE Play(int mode, int reserved) = 0; // 63
    VN_RESERVED_SLOT(64)
    VN_RESERVED_SLOT(65)
    virtual HRESULT STDMETHODCALLTYPE SetImage(IUnknown* image) = 0; // 66
    VN_RESERVED_SLOT(67)
    VN_RESERVED_SLOT(68)
    VN_RESERVED_SLOT(69)
    VN_RESERVED_SLOT(70)
    virtual HRESULT STDMETHODCALLTYPE SetSkin(IUnknown* skin) = 0; // 71
    VN_RESERVED_SLOT(72)
    virtual HRESULT STDMETHODCALLTYPE SetTextStyle(IUnknown* style) = 0; // 73
};

// Progress bars.
struct Isite_progress : Isite_base {
    VN_RESERVED_SLOT(58)
    VN_RESERVED_SLOT(59)
    VN_RESERVED_SLOT(60)
    VN_RESERVED_SLOT(61)
    virtual HRESULT STDMETHODCALLTYPE SetRange(int low, int high) = 0; // 62
    VN_RESERVED_SLOT(63)
    VN_RESERVED_SLOT(64)
    VN_RESERVED_SLOT(65)
    VN_RESERVED_SLOT(66)
    VN_RESERVED_SLOT(67)
    VN_RESERVED_SLOT(68)
    VN_RESERVED_SLOT(69)
    VN_RESERVED_SLOT(70)
    virtual HRESULT STDMETHODCALLTYPE SetSkin(IUnknown* skin) = 0; // 71
    VN_RESERVED_SLOT(72)
    virtual HRESULT STDMETHODCALLTYPE SetTextStyle(IUnknown* style) = 0; // 73
    VN_RESERVED_SLOT(74)
    virtual HRESULT STDMETHODCALLTYPE SetPos(int pos) = 0; // 75
    virtual HRESULT STDMETHODCALLTYPE GetPos(int* pos) = 0; // 76
};

// List headers. The numbered settings are the framework's own; the library
// passes the values its dialogs give.
struct Isite_column : Isite_base {
    VN_RESERVED_SLOT(58)
    VN_RESERVED_SLOT(59)
    VN_RESERVED_SLOT(60)
    virtual HRESULT STDMETHODCALLTYPE AddColumn(Isite* panel) = 0; // 61
    VN_RESERVED_SLOT(62)
    VN_RESERVED_SLOT(63)
    VN_RESERVED_SLOT(64)
    VN_RESERVED_SLOT(65)
    VN_RESERVED_SLOT(66)
    VN_RESERVED_SLOT(67)
    VN_RESERVED_SLOT(68)
    VN_RESERVED_SLOT(69)
    VN_RESERVED_SLOT(70)
    virtual HRESULT STDMETHODCALLTYPE HeaderSetting71() = 0; // 71
    virtual HRESULT STDMETHODCALLTYPE HeaderSetting72() = 0; // 72
    virtual HRESULT STDMETHODCALLTYPE HeaderSetting73() = 0; // 73
    virtual HRESULT STDMETHODCALLTYPE SetColumn(int reserved, int index, Isite* panel) = 0; // 74
    VN_RESERVED_SLOT(75)
    VN_RESERVED_SLOT(76)
    virtual HRESULT STDMETHODCALLTYPE HeaderSetting77(int value) = 0; // 77
    VN_RESERVED_SLOT(78)
    VN_RESERVED_SLOT(79)
    VN_RESERVED_SLOT(80)
    VN_RESERVED_SLOT(81)
    VN_RESERVED_SLOT(82)
    VN_RESERVED_SLOT(83)
    VN_RESERVED_SLOT(84)
    VN_RESERVED_SLOT(85)
    VN_RESERVED_SLOT(86)
    virtual HRESULT STDMETHODCALLTYPE HeaderSetting87(int value) = 0; // 87
    VN_RESERVED_SLOT(88)
    VN_RESERVED_SLOT(89)
    VN_RESERVED_SLOT(90)
    virtual HRESULT STDMETHODCALLTYPE SetSplitterImage(IUnknown* image) = 0; // 91
};

// Element style bits.
enum : DWORD {
    SITE_STYLE_DISABLED = 0x400,
    SITE_STYLE_VISIBLE  = 0x10000000,
};

// Skin kinds of Isite_skin::GetSkinObject.
enum : int {
    SKIN_KIND_FONT       = 2,
    SKIN_KIND_ELEMENT    = 9,
    SKIN_KIND_TEXT_STYLE = 11,
    SKIN_KIND_WINDOW     = 14,
};

// Dispatch id of the one event of DIID_Isite_events:
// (UINT message, UINT wParam, UINT lParam, IDispatch* sender) -> int.
enum : DISPID { DISPID_SITE_EVENT = 1 };

} // namespace PaviloUI

// ---- identifiers ----------------------------------------------------------
VN_DEFINE_IID(PaviloUI::Isite_engine, IID_Isite_engine,
              0x3EF72492, 0x42FE, 0x427D, 0x96, 0x39, 0x5F, 0xDA, 0x57, 0x07, 0x0B, 0x0F)
VN_DEFINE_IID(PaviloUI::Isite_skin, IID_Isite_skin,
              0x4A1D3E52, 0x9C7B, 0x4E0A, 0x8F, 0x31, 0x6B, 0x2C, 0x5D, 0x7E, 0x9A, 0x10)
VN_DEFINE_IID(PaviloUI::Isite_theme, IID_Isite_theme,
              0x6E28C493, 0xDF21, 0x48CA, 0xA7, 0x50, 0xDE, 0x70, 0x66, 0x4A, 0xB2, 0x13)
VN_DEFINE_IID(PaviloUI::Isite_registry, IID_Isite_registry,
              0x5B2E4F63, 0xAD8C, 0x4F1B, 0x90, 0x42, 0x7C, 0x3D, 0x6E, 0x8F, 0xAB, 0x21)
VN_DEFINE_IID(PaviloUI::Isite_loader, IID_Isite_loader,
              0x14F35D78, 0x373D, 0x4321, 0xB0, 0x75, 0x80, 0x53, 0xFF, 0xEB, 0x69, 0x76)
VN_DEFINE_IID(PaviloUI::Isite_window, IID_Isite_window,
              0x6C3F5074, 0xBE9D, 0x402C, 0xA1, 0x53, 0x8D, 0x4E, 0x7F, 0x90, 0xBC, 0x32)
VN_DEFINE_IID(PaviloUI::Isite_resource, IID_Isite_resource,
              0x2687326B, 0x85E5, 0x47C0, 0x82, 0x61, 0x59, 0xED, 0x94, 0x51, 0x1B, 0x7B)
VN_DEFINE_IID(PaviloUI::Isite_companion, IID_Isite_companion,
              0x7D405185, 0xCFAE, 0x413D, 0xB2, 0x64, 0x9E, 0x5F, 0x80, 0xA1, 0xCD, 0x43)
VN_DEFINE_IID(PaviloUI::Isite_attr, IID_Isite_attr,
              0xBCFCD9C0, 0x660A, 0x4190, 0x82, 0x37, 0xC6, 0x7C, 0x94, 0x7D, 0x11, 0x28)
VN_DEFINE_IID(PaviloUI::Isite_outer, IID_Isite_outer,
              0x3087182D, 0xB693, 0x4B01, 0xA5, 0x83, 0x86, 0x59, 0xFC, 0x64, 0x35, 0xCA)
VN_DEFINE_IID(PaviloUI::Isite, IID_Isite,
              0x528E2894, 0x58CF, 0x4980, 0xA0, 0x13, 0xB1, 0xF5, 0x95, 0x66, 0xE2, 0x6F)
VN_DEFINE_IID(PaviloUI::Isite_control, IID_Isite_control,
              0x75090732, 0xB6F7, 0x4B59, 0xA4, 0xE7, 0xF2, 0xC9, 0x73, 0x36, 0x2E, 0x27)
VN_DEFINE_IID(PaviloUI::Isite_element, IID_Isite_element,
              0xAA5FC180, 0x68D6, 0x4A96, 0xB3, 0xDF, 0x8F, 0xE7, 0x38, 0x6F, 0xE6, 0xD6)
VN_DEFINE_IID(PaviloUI::Isite_panel, IID_Isite_panel,
              0xED5A6252, 0xF449, 0x45E9, 0x82, 0x5E, 0xC2, 0x7E, 0x98, 0xA2, 0x63, 0x59)
VN_DEFINE_IID(PaviloUI::Isite_list, IID_Isite_list,
              0x92F9B2A2, 0xAF10, 0x49A2, 0xBC, 0xEA, 0x0A, 0xC6, 0x9E, 0x4C, 0x71, 0x32)
VN_DEFINE_IID(PaviloUI::Isite_text, IID_Isite_text,
              0xA61FD988, 0xB1D0, 0x4327, 0x87, 0x0A, 0x75, 0xBC, 0x4F, 0xE9, 0xD7, 0x93)
VN_DEFINE_IID(PaviloUI::Isite_button, IID_Isite_button,
              0x7E5A87F0, 0xCA8F, 0x4732, 0xA2, 0xF1, 0x0E, 0x99, 0x03, 0xA6, 0x57, 0x0F)
VN_DEFINE_IID(PaviloUI::Isite_image, IID_Isite_image,
              0xEA8C5503, 0x10CF, 0x45DE, 0x8F, 0x20, 0x1E, 0x0D, 0x98, 0xEC, 0x6A, 0x09)
VN_DEFINE_IID(PaviloUI::Isite_progress, IID_Isite_progress,
              0x14573334, 0x6831, 0x45C0, 0x85, 0x66, 0x6A, 0x28, 0x0C, 0x9A, 0x06, 0x64)
VN_DEFINE_IID(PaviloUI::Isite_column, IID_Isite_column,
              0x7B72D435, 0xBABE, 0x44DC, 0xA9, 0xA5, 0xBA, 0xE8, 0x47, 0x42, 0x00, 0xEF)

namespace PaviloUI {
// Classes, the event interface and the skin-object identifiers.
inline constexpr GUID CLSID_site_engine = {0x58E1F4B8, 0x8BD3, 0x4AA0, {0xBB, 0xE8, 0x5E, 0x46, 0xAC, 0x01, 0xA0, 0xCE}};
inline constexpr GUID CLSID_site_loader = {0x36D87C72, 0xB695, 0x4A0D, {0x94, 0xA1, 0xD3, 0x3C, 0x38, 0x54, 0x75, 0xCA}};
inline constexpr GUID CLSID_site_resource = {0x27CA8633, 0x8455, 0x457E, {0x91, 0x8F, 0xEE, 0x67, 0x23, 0xBF, 0x67, 0x05}};
inline constexpr GUID CLSID_site_inner = {0x47EB5A9A, 0x7835, 0x430C, {0x86, 0x8D, 0x1A, 0xF6, 0xD5, 0x49, 0x35, 0x89}};
inline constexpr GUID CLSID_site_panel = {0xACE94411, 0xE3FB, 0x44C8, {0xBD, 0x2C, 0xFE, 0x33, 0x03, 0xCC, 0xEB, 0x3B}};
inline constexpr GUID CLSID_site_imagebox = {0x00073C9D, 0x2E82, 0x437F, {0x91, 0x7A, 0x7A, 0x0C, 0x2C, 0x8F, 0xFC, 0x87}};
inline constexpr GUID CLSID_site_text = {0xFEC1ABC6, 0x6663, 0x4490, {0xBF, 0xD6, 0x65, 0xCF, 0xAA, 0x0B, 0x0F, 0xDA}};
inline constexpr GUID CLSID_site_column = {0x84D1047F, 0x60DD, 0x45D3, {0xB1, 0x6E, 0xE9, 0xDB, 0xCA, 0x45, 0xE5, 0x6A}};
inline constexpr GUID DIID_Isite_events = {0x186A8A2B, 0x8AA1, 0x4243, {0xA4, 0xEC, 0xD6, 0x08, 0x1C, 0x0B, 0xFC, 0x67}};
inline constexpr GUID IID_SkinFont = {0x8B181F14, 0x675F, 0x4D3E, {0xB5, 0xB5, 0x46, 0x78, 0x91, 0xA1, 0x4E, 0x42}};
inline constexpr GUID IID_SkinElement = {0x86C815CF, 0xAAD2, 0x43E8, {0x95, 0x30, 0x42, 0x01, 0xE3, 0x2A, 0x60, 0x27}};
inline constexpr GUID IID_SkinTextStyle = {0x2F8CB637, 0x6AAB, 0x4AA5, {0x96, 0x74, 0x27, 0x99, 0x30, 0x14, 0xC8, 0x53}};
inline constexpr GUID IID_SkinWindow = {0xD483F459, 0x609F, 0x4235, {0x8A, 0xC9, 0xA8, 0x72, 0xC2, 0x6E, 0x83, 0x68}};
} // namespace PaviloUI
