/*
 * Fixes the resource type and leaves the loading to LoadFromResource.
 */
#include "core/GResource.h"

bool GResource::LoadPng(UINT id, HINSTANCE instance)
{
    return LoadFromResource(instance, id, L"PNG_DATA");
}
