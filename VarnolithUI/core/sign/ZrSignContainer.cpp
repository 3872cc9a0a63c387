#include "core/sign/ZrSignContainer.h"

#include "core/sign/ZrBytes.h"
#include "core/sign/ZrErrObj.h"

#include <cstring>

namespace {

const DWORD kHeaderSize = 8;       // length, revision, type
const DWORD kRecordHeaderSize = 4; // kind, record length
const DWORD kAttributeHeaderSize = 4;
const DWORD kValueAttributeLength = 12;

bool Invalid(const wchar_t* text)
{
    ZR_APP_ERROR(1, L"%s", text);
    return false;
}

bool InvalidLength()
{
    return Invalid(L"签名长度无效");
}
bool InvalidFormat()
{
    return Invalid(L"签名格式无效");
}

bool ParseAttribute(const BYTE* record, DWORD length, SignContainer* container)
{
    WORD type = ReadWord(record);
    const BYTE* data = record + kAttributeHeaderSize;
    DWORD dataLength = length - kAttributeHeaderSize;
    if (type >= SIGNCONTAINER_ATTR_TEXT_FIRST && type <= SIGNCONTAINER_ATTR_TEXT_LAST) {
        // A whole number of wide characters, the last one 0: nothing read
        // through the pointer can leave the record.
        if (dataLength < 2 || dataLength % 2 != 0 || data[dataLength - 1] || data[dataLength - 2])
            return InvalidFormat();
        container->texts[type - SIGNCONTAINER_ATTR_TEXT_FIRST] = reinterpret_cast<const wchar_t*>(data);
    } else if (type == SIGNCONTAINER_ATTR_VALUE || type == SIGNCONTAINER_ATTR_EXPIRY) {
        if (length != kValueAttributeLength)
            return InvalidFormat();
        ULONGLONG value;
        memcpy(&value, data, sizeof(value));
        (type == SIGNCONTAINER_ATTR_VALUE ? container->value : container->expiry) = value;
    }
    return true;
}

} // namespace

bool ParseSignContainer(const BYTE* entry, DWORD bytesRead, SignContainer* container)
{
    *container = SignContainer {};
    if (bytesRead < 4)
        return InvalidLength();
    DWORD length = ReadDword(entry);
    if (length > bytesRead)
        return Invalid(L"签名长度不匹配");
    if (length < kHeaderSize)
        return InvalidLength();
    if (ReadWord(entry + 4) != SIGNCONTAINER_REVISION)
        return Invalid(L"签名版本无效");
    if (length < kHeaderSize + kRecordHeaderSize)
        return InvalidLength(); // no room for the signature record's header
    WORD kind = ReadWord(entry + kHeaderSize);
    if (kind < 1 || kind > 3)
        return InvalidFormat();
    DWORD recordLength = ReadWord(entry + kHeaderSize + 2);
    if (recordLength > length - kHeaderSize)
        return InvalidLength();
    if (recordLength <= kRecordHeaderSize)
        return InvalidLength(); // an empty signature
    container->kind = kind;
    container->signature = entry + kHeaderSize + kRecordHeaderSize;
    container->signatureLength = recordLength - kRecordHeaderSize;

    DWORD position = kHeaderSize + recordLength;
    container->attributes = entry + position;
    container->attributesLength = length - position;
    while (position < length) {
        DWORD rest = length - position;
        if (rest < kAttributeHeaderSize)
            return InvalidLength();
        DWORD attributeLength = ReadWord(entry + position + 2);
        if (attributeLength > rest)
            return InvalidLength();
        if (attributeLength <= kAttributeHeaderSize)
            return InvalidLength();
        if (!ParseAttribute(entry + position, attributeLength, container))
            return false;
        position += attributeLength;
    }
    return true;
}
