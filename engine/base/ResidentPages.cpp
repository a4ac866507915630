#include "engine/base/ResidentPages.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#define ORVIK_DROP_CODE_PAGES 1
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#endif

namespace Engine {

#ifdef ORVIK_DROP_CODE_PAGES

namespace {

/// True when the object was linked with text relocations: the loader wrote into its code.
bool HasTextRelocations(const dl_phdr_info& info)
{
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info.dlpi_phdr[i];
        if (ph.p_type != PT_DYNAMIC) continue;
        for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + ph.p_vaddr); d->d_tag != DT_NULL; ++d)
            if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
    }
    return false;
}

/// The object's name: its file for a library, "" for the executable; nullptr for the kernel's vDSO,
/// which is no file's.
const char* ObjectName(const dl_phdr_info& info)
{
    if (!info.dlpi_name || !info.dlpi_name[0]) return "";
    return info.dlpi_name[0] == '/' ? info.dlpi_name : nullptr;
}

struct DropRequest {
    const std::vector<std::string>* objects;
    std::size_t totalKb = 0;
};

int DropObjectCodePages(dl_phdr_info* info, std::size_t, void* data)
{
    auto& request = *static_cast<DropRequest*>(data);
    const char* name = ObjectName(*info);
    if (!name || std::find(request.objects->begin(), request.objects->end(), name) == request.objects->end()) return 0;
    if (HasTextRelocations(*info)) return 0;
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::uintptr_t relroStart = 0, relroEnd = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_GNU_RELRO) {
            relroStart = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
            relroEnd = relroStart + info->dlpi_phdr[i].p_memsz;
        }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W) || ph.p_filesz == 0) continue;
        // Whole pages inside the segment's file part only, none shared with relocated data.
        std::uintptr_t start = (info->dlpi_addr + ph.p_vaddr + page - 1) & ~(page - 1);
        std::uintptr_t end = (info->dlpi_addr + ph.p_vaddr + ph.p_filesz) & ~(page - 1);
        if (relroEnd > relroStart && start < relroEnd && relroStart < end) {
            if (relroStart <= start) start = (relroEnd + page - 1) & ~(page - 1);
            else end = relroStart & ~(page - 1);
        }
        if (end <= start) continue;
        if (madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0) request.totalKb += (end - start) / 1024;
    }
    return 0;
}

}  // namespace

std::vector<std::string> ResidentPages::LoadedObjects()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (const char* name = ObjectName(*info)) static_cast<std::vector<std::string>*>(data)->emplace_back(name);
            return 0;
        },
        &names);
    return names;
}

std::size_t ResidentPages::DropCodePages(const std::vector<std::string>& objects)
{
    // The loader's lock is held while this walks the objects, so none is unloaded under it.
    DropRequest request{&objects};
    if (!objects.empty()) dl_iterate_phdr(DropObjectCodePages, &request);
    return request.totalKb;
}

void ResidentPages::DropCodePagesInBackground(std::vector<std::string> objects)
{
    static std::atomic<bool> running{false};
    if (objects.empty() || running.exchange(true)) return;
    // Detached: it owns its list, and the loader's lock keeps the objects it walks mapped even while
    // the process unloads a library or ends.
    std::thread([objects = std::move(objects)] {
        DropCodePages(objects);
        running = false;
    }).detach();
}

#else

std::vector<std::string> ResidentPages::LoadedObjects() { return {}; }
std::size_t ResidentPages::DropCodePages(const std::vector<std::string>&) { return 0; }
void ResidentPages::DropCodePagesInBackground(std::vector<std::string>) {}

#endif

}  // namespace Engine
