/* Stand-in of the suite's self-protection driver: a kernel driver that Wine's
   device host loads (64-bit, like the host of a 64-bit system). It creates
   \\.\TarnisSelfProtection and answers IOCTL_SELFPROTECTION_QUERY_PROCESS.

   Behaviour, read from the service's Parameters key on every request:
     <pid>         REG_DWORD: the answer for that process id (absent: 0)
     Refuse<pid>   any value: the request for that process id fails
     LogFile       REG_SZ, an NT path: one line appended per request */
#include <ntddk.h>

#include "TarnisSelfProtection.h"

static UNICODE_STRING g_deviceName;
static UNICODE_STRING g_linkName;
static WCHAR g_parametersPath[512];

/* Decimal digits of a number into buf; returns the count written. */
static ULONG FormatDecimal(ULONG value, WCHAR* buf)
{
    WCHAR digits[16];
    ULONG n = 0, i;
    do {
        digits[n++] = (WCHAR)(L'0' + value % 10);
        value /= 10;
    } while (value);
    for (i = 0; i < n; ++i)
        buf[i] = digits[n - 1 - i];
    buf[n] = 0;
    return n;
}

static ULONG FormatDecimalA(ULONG value, char* buf)
{
    WCHAR wide[16];
    ULONG n = FormatDecimal(value, wide), i;
    for (i = 0; i <= n; ++i)
        buf[i] = (char)wide[i];
    return n;
}

/* Reads one value of the Parameters key into a small buffer. */
static NTSTATUS QueryParameter(const WCHAR* name, KEY_VALUE_PARTIAL_INFORMATION* info, ULONG size)
{
    UNICODE_STRING keyName, valueName;
    OBJECT_ATTRIBUTES attrs;
    HANDLE key;
    ULONG got = 0;
    NTSTATUS status;

    RtlInitUnicodeString(&keyName, g_parametersPath);
    InitializeObjectAttributes(&attrs, &keyName, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, NULL, NULL);
    status = ZwOpenKey(&key, KEY_READ, &attrs);
    if (!NT_SUCCESS(status))
        return status;
    RtlInitUnicodeString(&valueName, name);
    status = ZwQueryValueKey(key, &valueName, KeyValuePartialInformation, info, size, &got);
    ZwClose(key);
    return status;
}

static void AppendLog(ULONG pid, BOOLEAN refused, ULONG answer)
{
    union {
        KEY_VALUE_PARTIAL_INFORMATION info;
        UCHAR bytes[sizeof(KEY_VALUE_PARTIAL_INFORMATION) + 1024];
    } value;
    char line[96];
    ULONG n = 0;
    UNICODE_STRING path;
    OBJECT_ATTRIBUTES attrs;
    IO_STATUS_BLOCK io;
    HANDLE file;
    const char* p;

    RtlZeroMemory(&value, sizeof(value));
    if (!NT_SUCCESS(QueryParameter(L"LogFile", &value.info, sizeof(value) - sizeof(WCHAR))) ||
        value.info.Type != REG_SZ)
        return;
    RtlInitUnicodeString(&path, (const WCHAR*)value.info.Data);

    for (p = "SelfProtection query pid="; *p; ++p)
        line[n++] = *p;
    n += FormatDecimalA(pid, line + n);
    for (p = refused ? " -> refused\n" : " -> "; *p; ++p)
        line[n++] = *p;
    if (!refused) {
        n += FormatDecimalA(answer, line + n);
        line[n++] = '\n';
    }

    InitializeObjectAttributes(&attrs, &path, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, NULL, NULL);
    if (!NT_SUCCESS(ZwCreateFile(&file, FILE_APPEND_DATA | SYNCHRONIZE, &attrs, &io, NULL, FILE_ATTRIBUTE_NORMAL,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_OPEN_IF,
                                 FILE_SYNCHRONOUS_IO_NONALERT | FILE_NON_DIRECTORY_FILE, NULL, 0)))
        return;
    ZwWriteFile(file, NULL, NULL, NULL, &io, line, n, NULL, NULL);
    ZwClose(file);
}

static NTSTATUS Complete(PIRP irp, NTSTATUS status, ULONG_PTR information)
{
    irp->IoStatus.Status = status;
    irp->IoStatus.Information = information;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

static NTSTATUS OnCreateClose(PDEVICE_OBJECT device, PIRP irp)
{
    (void)device;
    return Complete(irp, STATUS_SUCCESS, 0);
}

static NTSTATUS OnDeviceControl(PDEVICE_OBJECT device, PIRP irp)
{
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    ULONG* buffer = (ULONG*)irp->AssociatedIrp.SystemBuffer;
    union {
        KEY_VALUE_PARTIAL_INFORMATION info;
        UCHAR bytes[sizeof(KEY_VALUE_PARTIAL_INFORMATION) + 16];
    } value;
    WCHAR name[32] = L"Refuse";
    ULONG pid, answer = 0;
    NTSTATUS status;

    (void)device;
    if (stack->Parameters.DeviceIoControl.IoControlCode != IOCTL_SELFPROTECTION_QUERY_PROCESS)
        return Complete(irp, STATUS_INVALID_DEVICE_REQUEST, 0);
    if (stack->Parameters.DeviceIoControl.InputBufferLength < sizeof(ULONG) ||
        stack->Parameters.DeviceIoControl.OutputBufferLength < sizeof(ULONG) || !buffer)
        return Complete(irp, STATUS_BUFFER_TOO_SMALL, 0);

    pid = buffer[0];
    FormatDecimal(pid, name + 6);
    status = QueryParameter(name, &value.info, sizeof(value));
    if (NT_SUCCESS(status) || status == STATUS_BUFFER_OVERFLOW) {
        AppendLog(pid, TRUE, 0);
        return Complete(irp, STATUS_ACCESS_DENIED, 0);
    }
    if (NT_SUCCESS(QueryParameter(name + 6, &value.info, sizeof(value))) && value.info.Type == REG_DWORD &&
        value.info.DataLength == sizeof(ULONG))
        answer = *(ULONG*)value.info.Data;
    AppendLog(pid, FALSE, answer);
    buffer[0] = answer;
    return Complete(irp, STATUS_SUCCESS, sizeof(ULONG));
}

static void OnUnload(PDRIVER_OBJECT driver)
{
    IoDeleteSymbolicLink(&g_linkName);
    IoDeleteDevice(driver->DeviceObject);
}

NTSTATUS DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING registryPath)
{
    PDEVICE_OBJECT device;
    NTSTATUS status;
    ULONG chars = registryPath->Length / sizeof(WCHAR);
    const WCHAR* suffix = L"\\Parameters";
    ULONG i;

    if (chars + 12 > sizeof(g_parametersPath) / sizeof(WCHAR))
        return STATUS_NAME_TOO_LONG;
    for (i = 0; i < chars; ++i)
        g_parametersPath[i] = registryPath->Buffer[i];
    for (; *suffix; ++suffix)
        g_parametersPath[i++] = *suffix;
    g_parametersPath[i] = 0;

    RtlInitUnicodeString(&g_deviceName, L"\\Device\\TarnisSelfProtection");
    RtlInitUnicodeString(&g_linkName, L"\\DosDevices\\TarnisSelfProtection");
    status = IoCreateDevice(driver, 0, &g_deviceName, FILE_DEVICE_UNKNOWN, 0, FALSE, &device);
    if (!NT_SUCCESS(status))
        return status;
    status = IoCreateSymbolicLink(&g_linkName, &g_deviceName);
    if (!NT_SUCCESS(status)) {
        IoDeleteDevice(device);
        return status;
    }
    driver->MajorFunction[IRP_MJ_CREATE] = OnCreateClose;
    driver->MajorFunction[IRP_MJ_CLOSE] = OnCreateClose;
    driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = OnDeviceControl;
    driver->DriverUnload = OnUnload;
    return STATUS_SUCCESS;
}
