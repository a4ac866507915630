/*
 * Lays out the panel's window for one frame and remembers where things landed. Draw clears the
 * recorded rectangles, submits the window, the close button and the page of the selected tab, and
 * notes item rectangles through Record as it goes. Between frames the class keeps these
 * rectangles, which ItemRect and WindowRect answer from, and the system page's rows with the frame
 * that page was last drawn in. Draw must run between ImGui's NewFrame and Render.
 */
#include "platform/debug_panel/PanelView.h"

#include <algorithm>

#include <fmt/format.h>
#include <imgui.h>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace Orvik::DebugPanel {
namespace {

glm::vec2 ToVec(ImVec2 v) { return {v.x, v.y}; }

}  // namespace

bool PanelView::Draw(OptionsService& options, SystemInformation& info, glm::vec2 displaySize)
{
    // Items of a tab or list that isn't drawn this frame have no rectangle, so ItemRect returns
    // nothing for them rather than an old place.
    m_items.clear();
    m_window.reset();
    m_listOpen = false;
    const float margin = ImGui::GetFontSize() * 0.5f;
    // Full width less the margins; as high as the page needs, up to MaxHeightFraction of the screen.
    const float width = std::max(1.0f, displaySize.x - 2 * margin);
    ImGui::SetNextWindowPos(ImVec2(margin, margin), ImGuiCond_Always);
    // Equal minimum and maximum widths fix the width, while auto-resize picks the height within
    // the limits: a screen 2000 high allows up to 1200.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, std::max(1.0f, displaySize.y * MaxHeightFraction)));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
    bool keepOpen = true;
    if (ImGui::Begin(WindowTitle, nullptr, flags)) {
        ImGui::Text("Time scale %s", fmt::format("{}", Engine::Time::TimeScale()).c_str());
        // Available width plus cursor position is the right edge of the content; taking off the
        // button's own width aligns it there. With the cursor at 8, 1000 available, text 80 wide
        // and padding 4, the button starts at 1008 - 80 - 8 = 920.
        ImGui::SameLine(ImGui::GetContentRegionAvail().x + ImGui::GetCursorPosX() - ImGui::CalcTextSize("Close").x -
                        2 * ImGui::GetStyle().FramePadding.x);
        if (ImGui::Button("Close")) keepOpen = false;
        Record("Close");
        if (ImGui::BeginTabBar("pages")) {
            const bool optionsOpen = ImGui::BeginTabItem("Options");
            // Record reads the last item submitted, so it runs before the page adds items of its
            // own.
            Record("Options");
            if (optionsOpen) {
                DrawOptions(options);
                ImGui::EndTabItem();
            }
            const bool systemOpen = ImGui::BeginTabItem("System");
            Record("System");
            if (systemOpen) {
                DrawSystem(info);
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    m_window = Rect{ToVec(ImGui::GetWindowPos()), ToVec(ImGui::GetWindowPos()) + ToVec(ImGui::GetWindowSize())};
    // End pairs with Begin even when Begin returned false, unlike the tab bar, tab items, combos
    // and table, whose End calls follow only a true result.
    ImGui::End();
    m_listOpen = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    return keepOpen;
}

void PanelView::DrawOptions(OptionsService& options)
{
    options.Refresh();
    if (options.AllOptions().empty()) ImGui::TextDisabled("No options registered");
    for (const std::string& category : options.Categories()) {
        ImGui::Spacing();
        ImGui::TextDisabled("%s", category.c_str());
        ImGui::Separator();
        for (const OptionsService::Option* option : options.OptionsIn(category)) {
            // Copies: picking a value or running an action may change the service's list.
            const OptionsService::OptionId id = option->id;
            const OptionDefinition definition = option->definition;
            const int shown = option->shownValue;
            // Keeps the widgets of options with equal names apart in ImGui.
            ImGui::PushID(static_cast<int>(id));
            if (definition.GetKind() == OptionDefinition::Kind::Action) {
                const bool pressed = ImGui::Button(definition.Name().c_str());
                Record(definition.Name());
                if (pressed) options.Invoke(id);
            } else {
                const std::string preview = definition.MemberName(shown);
                ImGui::BeginDisabled(definition.IsReadOnly());
                const bool open = ImGui::BeginCombo(definition.Name().c_str(), preview.c_str());
                Record(definition.Name());
                if (open) {
                    for (const OptionDefinition::Member& member : definition.Members()) {
                        const bool picked = ImGui::Selectable(member.name.c_str(), member.value == shown);
                        Record(definition.Name() + "/" + member.name);
                        // The list goes on comparing with the copied value, so a new choice can't
                        // show as marked before the next frame.
                        if (picked) options.SetValue(id, member.value);
                    }
                    ImGui::EndCombo();
                }
                ImGui::EndDisabled();
            }
            ImGui::PopID();
        }
    }
}

void PanelView::DrawSystem(const SystemInformation& info)
{
    // Values are read when the tab comes into view (it wasn't drawn in the previous frame) or on request:
    // some readers ask an SDK, which is too slow, or too chatty, to ask sixty times a second.
    const std::int64_t frame = Engine::Time::FrameCount();
    const bool refresh = ImGui::Button("Refresh");
    Record("Refresh");
    // With the tab drawn in frame 100, frame 101 differs by 1 and keeps the rows; coming back in
    // frame 150 differs by 50 and reads them again.
    if (refresh || m_systemFrame < 0 || frame - m_systemFrame > 1) m_rows = info.Read();
    m_systemFrame = frame;
    ImGui::SameLine();
    const bool report = ImGui::Button("Log Report");
    Record("Log Report");
    if (report)
        for (const std::string& line : info.Report()) Engine::Log::Info("System info: " + line);
    std::string category;
    if (!ImGui::BeginTable("info", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) return;
    for (const SystemInformation::Row& row : m_rows) {
        // Read returns rows grouped by category, so comparing with the previous row's category is
        // enough to give each group a single heading.
        if (row.category != category) {
            category = row.category;
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::TextDisabled("%s", category.c_str());
        }
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(row.title.c_str());
        ImGui::TableSetColumnIndex(1);
        ImGui::TextWrapped("%s", row.value.c_str());
        if (row.isPrivate) {
            ImGui::SameLine();
            ImGui::TextDisabled("(private)");
        }
    }
    ImGui::EndTable();
}

void PanelView::Record(const std::string& label)
{
    m_items[label] = Rect{ToVec(ImGui::GetItemRectMin()), ToVec(ImGui::GetItemRectMax())};
}

std::optional<PanelView::Rect> PanelView::ItemRect(std::string_view label) const
{
    const auto found = m_items.find(label);
    if (found == m_items.end()) return std::nullopt;
    return found->second;
}

}  // namespace Orvik::DebugPanel
