/* A small program of the test's own that asks Wine's graphics what JUCE asks
   before its first window: DXGI's factory and its adapters (JUCE uses the
   factory without checking it). It also prints the display devices and
   whether the kernel-mode adapter behind the first one opens, the step
   wined3d takes before it offers an adapter.

   usage: dxgi-probe.exe [--hold]
   Exit status 0 when at least one adapter is offered. With --hold it stays
   (and keeps the desktop in use) until it is ended. */
#include <windows.h>
#include <initguid.h>
#include <dxgi.h>
#include <stdio.h>

typedef LONG (WINAPI* OpenFromGdiName) (void*);

struct OpenAdapterFromGdiDisplayName
{
    WCHAR DeviceName[32];
    UINT hAdapter;
    LUID AdapterLuid;
    UINT VidPnSourceId;
};

static int probe (void)
{
    DISPLAY_DEVICEW device;
    DWORD i;

    for (i = 0;; ++i)
    {
        device.cb = sizeof device;
        if (! EnumDisplayDevicesW (NULL, i, &device, 0))
            break;
        printf ("display device %lu: %ls \"%ls\" flags 0x%lx\n", i, device.DeviceName, device.DeviceString, device.StateFlags);
    }
    printf ("display devices: %lu\n", i);

    HMODULE gdi = LoadLibraryA ("gdi32.dll");
    OpenFromGdiName open = gdi ? (OpenFromGdiName) GetProcAddress (gdi, "D3DKMTOpenAdapterFromGdiDisplayName") : NULL;
    if (open != NULL && i > 0)
    {
        struct OpenAdapterFromGdiDisplayName desc = { 0 };
        device.cb = sizeof device;
        EnumDisplayDevicesW (NULL, 0, &device, 0);
        lstrcpyW (desc.DeviceName, device.DeviceName);
        printf ("D3DKMTOpenAdapterFromGdiDisplayName(%ls): 0x%lx\n", desc.DeviceName, (unsigned long) open (&desc));
    }

    IDXGIFactory* factory = NULL;
    HRESULT hr = CreateDXGIFactory (&IID_IDXGIFactory, (void**) &factory);
    printf ("CreateDXGIFactory: 0x%08lx, factory %p\n", (unsigned long) hr, (void*) factory);
    if (factory == NULL)
        return 1;

    UINT n = 0;
    IDXGIAdapter* adapter;
    while ((hr = factory->lpVtbl->EnumAdapters (factory, n, &adapter)) != DXGI_ERROR_NOT_FOUND)
    {
        DXGI_ADAPTER_DESC desc;
        if (FAILED (hr))
        {
            printf ("EnumAdapters(%u): 0x%08lx\n", n, (unsigned long) hr);
            break;
        }
        adapter->lpVtbl->GetDesc (adapter, &desc);
        printf ("adapter %u: %ls, vendor 0x%04x, device 0x%04x\n", n, desc.Description, desc.VendorId, desc.DeviceId);
        adapter->lpVtbl->Release (adapter);
        ++n;
    }
    printf ("adapters: %u\n", n);
    factory->lpVtbl->Release (factory);
    return n > 0 ? 0 : 1;
}

int main (int argc, char** argv)
{
    int status = probe();
    fflush (stdout);
    if (argc > 1 && lstrcmpA (argv[1], "--hold") == 0)
    {
        printf ("holding\n");
        fflush (stdout);
        Sleep (INFINITE);
    }
    return status;
}
