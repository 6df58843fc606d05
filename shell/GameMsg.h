#pragma once
// The city sandbox's process-wide message bus. A name from `Msg` carries no payload or exactly one
// payload of a fixed type; listeners register a handler (a target object and one of its member
// functions) under a name, and `Send` runs every handler of that name and payload type at once,
// on the sender's stack, in registration order. Main thread only.
//
// With a `Msg` name the payload type comes from the name: a listener of another type does not
// compile, and a sent value is converted to the payload first (a null pointer, a `Car*` for a
// `Vehicle*` name, 3L for an int name). With a key built at run time (a plain string) the payload
// kind is the argument's static type, and a listener list of another kind is passed over silently.
//
//   GameMsg::Register(Msg::GAME_RESET, this, &GameUI::Clear);          // no payload
//   GameMsg::Register(Msg::UPDATE_AMMOINFO, this, &PlayerView::Update_AmmoInfo);  // int payload
//   GameMsg::Send(Msg::UPDATE_AMMOINFO, 30);
//   GameMsg::Remove(Msg::GAME_RESET, this, &GameUI::Clear);            // equal handler: removed
//
// A send walks the list as it stood when the send began: handlers added or removed by a handler
// take effect from the next send. Sending allocates nothing.

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "shell/Msg.h"
#include "shell/Singleton.h"

namespace Tarnok {

namespace detail {
struct NoPayload {};
template <typename K>
struct IsMsgNameImpl : std::false_type {};
template <typename T>
struct IsMsgNameImpl<MsgName<T>> : std::true_type {};
}  // namespace detail

template <typename K>
inline constexpr bool IsMsgName = detail::IsMsgNameImpl<K>::value;

/// One handler: a target and an operation on it. Two handlers are equal when both parts are, so
/// one built anew from the same object and member function matches an earlier registration.
/// `T` is the payload type; `void` for handlers without payload.
template <typename T = void>
class MsgAction {
    using Payload = std::conditional_t<std::is_void_v<T>, detail::NoPayload, T>;

public:
    /// A member function of `target` taking nothing (T = void), `T` or `const T&`.
    template <typename C, typename... P>
    MsgAction(C* target, void (C::*operation)(P...)) : target_(target), type_(&typeid(operation)) {
        static_assert(sizeof...(P) == (std::is_void_v<T> ? 0 : 1),
                      "handler arity must match the payload");
        static_assert(sizeof(operation) <= kOperationBytes);
        std::memcpy(operation_.data(), &operation, sizeof(operation));
        thunk_ = [](const MsgAction& self, const Payload& payload) {
            void (C::*op)(P...);
            std::memcpy(&op, self.operation_.data(), sizeof(op));
            C* object = static_cast<C*>(self.target_);
            if constexpr (sizeof...(P) == 0) {
                (void)payload;
                (object->*op)();
            } else {
                (object->*op)(payload);
            }
        };
    }

    /// A free function (no target).
    template <typename... P>
    explicit MsgAction(void (*function)(P...)) : target_(nullptr), type_(&typeid(function)) {
        static_assert(sizeof...(P) == (std::is_void_v<T> ? 0 : 1),
                      "handler arity must match the payload");
        static_assert(sizeof(function) <= kOperationBytes);
        std::memcpy(operation_.data(), &function, sizeof(function));
        thunk_ = [](const MsgAction& self, const Payload& payload) {
            void (*fn)(P...);
            std::memcpy(&fn, self.operation_.data(), sizeof(fn));
            if constexpr (sizeof...(P) == 0) {
                (void)payload;
                fn();
            } else {
                fn(payload);
            }
        };
    }

    void Invoke(const Payload& payload) const { thunk_(*this, payload); }

    bool operator==(const MsgAction& other) const {
        return target_ == other.target_ && *type_ == *other.type_ && operation_ == other.operation_;
    }

private:
    static constexpr std::size_t kOperationBytes = 2 * sizeof(void*);
    void* target_;
    const std::type_info* type_;
    std::array<unsigned char, kOperationBytes> operation_{};
    void (*thunk_)(const MsgAction&, const Payload&) = nullptr;
};

/// Marker base of the bus's map entries.
class IMsgData {
public:
    virtual ~IMsgData() = default;
};

/// The handlers of one name, all of one payload type (`void`: none).
template <typename T = void>
class MsgData final : public IMsgData {
public:
    using List = std::vector<MsgAction<T>>;
    /// Shared with any send in progress; changed copy-on-write so that send keeps its snapshot.
    std::shared_ptr<List> MsgEvents = std::make_shared<List>();

    void Add(const MsgAction<T>& action) { Writable().push_back(action); }
    void RemoveLast(const MsgAction<T>& action) {
        const List& current = *MsgEvents;
        for (std::size_t i = current.size(); i-- > 0;) {
            if (current[i] == action) {
                List& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

private:
    List& Writable() {
        if (MsgEvents.use_count() > 1) MsgEvents = std::make_shared<List>(*MsgEvents);
        return *MsgEvents;
    }
};

class GameMsg : public Singleton<GameMsg> {
    template <typename K>
    static constexpr bool kRuntimeKey =
        std::is_convertible_v<const K&, std::string_view> && !IsMsgName<std::remove_cvref_t<K>>;

    /// A listener taking `P...` fits payload `T`: nothing for `void`, else `T`, `const T&` or
    /// `T&&`.
    template <typename T, typename... P>
    static constexpr bool kFits = std::is_void_v<T>
                                      ? sizeof...(P) == 0
                                      : sizeof...(P) == 1 &&
                                            (std::is_same_v<T, std::remove_cvref_t<P>> && ...);

public:
    GameMsg() { InitData(); }

    // Names of the `Msg` table: the payload is the name's, checked when the call compiles (a
    // listener of another parameter type matches no overload).

    template <typename T, typename C, typename... P>
    requires kFits<T, P...>
    static void Register(MsgName<T> key, C* target, void (C::*operation)(P...)) {
        Instance().RegisterImpl<T>(key.name, MsgAction<T>(target, operation));
    }
    template <typename T>
    static void Register(MsgName<T> key, const MsgAction<T>& action) {
        Instance().RegisterImpl<T>(key.name, action);
    }
    template <typename T, typename C, typename... P>
    requires kFits<T, P...>
    static void Remove(MsgName<T> key, C* target, void (C::*operation)(P...)) {
        Instance().RemoveImpl<T>(key.name, MsgAction<T>(target, operation));
    }
    template <typename T>
    static void Remove(MsgName<T> key, const MsgAction<T>& action) {
        Instance().RemoveImpl<T>(key.name, action);
    }
    static void Send(MsgName<void> key) {
        Instance().SendImpl<void>(key.name, detail::NoPayload{});
    }
    /// `data` converts to the payload first: a null pointer, a derived pointer, 3L for an int.
    template <typename T>
    requires(!std::is_void_v<T>) static void Send(MsgName<T> key,
                                                  const std::type_identity_t<T>& data) {
        Instance().SendImpl<T>(key.name, data);
    }

    // Keys built at run time: the payload kind is the argument's type, and a listener list of
    // another kind under the key is passed over silently.

    template <typename T = void, typename K>
    requires kRuntimeKey<K>
    static void Register(const K& key, const MsgAction<T>& action) {
        Instance().RegisterImpl<T>(std::string_view(key), action);
    }
    template <typename K, typename C, typename... P>
    requires kRuntimeKey<K>
    static void Register(const K& key, C* target, void (C::*operation)(P...)) {
        Register<PayloadOf<P...>>(key, MsgAction<PayloadOf<P...>>(target, operation));
    }
    template <typename T = void, typename K>
    requires kRuntimeKey<K>
    static void Remove(const K& key, const MsgAction<T>& action) {
        Instance().RemoveImpl<T>(std::string_view(key), action);
    }
    template <typename K, typename C, typename... P>
    requires kRuntimeKey<K>
    static void Remove(const K& key, C* target, void (C::*operation)(P...)) {
        Remove<PayloadOf<P...>>(key, MsgAction<PayloadOf<P...>>(target, operation));
    }
    template <typename K>
    requires kRuntimeKey<K>
    static void Send(const K& key) {
        Instance().SendImpl<void>(std::string_view(key), detail::NoPayload{});
    }
    /// Texts (string literals, `const char*`) travel as std::string.
    template <typename K, typename U>
    requires kRuntimeKey<K>
    static void Send(const K& key, const U& data) {
        if constexpr (std::is_convertible_v<const U&, const char*>)
            Instance().SendImpl<std::string>(std::string_view(key), std::string(data));
        else
            Instance().SendImpl<U>(std::string_view(key), data);
    }

    /// Drops every entry, including those of listeners that never removed themselves.
    static void Clear() { Instance().MsgDict.clear(); }

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    std::unordered_map<std::string, std::unique_ptr<IMsgData>, KeyHash, std::equal_to<>> MsgDict;

private:
    template <typename... P>
    using PayloadOf =
        std::conditional_t<sizeof...(P) == 0, void,
                           std::remove_cvref_t<std::tuple_element_t<0, std::tuple<P..., void>>>>;

    void InitData() { MsgDict.clear(); }
    static void WarnMissing(std::string_view key);

    template <typename T>
    void RegisterImpl(std::string_view key, const MsgAction<T>& action) {
        auto found = MsgDict.find(key);
        if (found == MsgDict.end()) {
            auto entry = std::make_unique<MsgData<T>>();
            entry->Add(action);
            MsgDict.emplace(std::string(key), std::move(entry));
            return;
        }
        if (auto* entry = dynamic_cast<MsgData<T>*>(found->second.get())) entry->Add(action);
    }

    template <typename T>
    void RemoveImpl(std::string_view key, const MsgAction<T>& action) {
        auto found = MsgDict.find(key);
        if (found == MsgDict.end()) {
            WarnMissing(key);
            return;
        }
        if (auto* entry = dynamic_cast<MsgData<T>*>(found->second.get())) entry->RemoveLast(action);
    }

    template <typename T, typename Payload>
    void SendImpl(std::string_view key, const Payload& data) {
        auto found = MsgDict.find(key);
        if (found == MsgDict.end()) {
            WarnMissing(key);
            return;
        }
        auto* entry = dynamic_cast<MsgData<T>*>(found->second.get());
        if (entry == nullptr || entry->MsgEvents->empty()) return;
        // Holding the list keeps it as it stood: changes made by handlers copy it first.
        const std::shared_ptr<typename MsgData<T>::List> snapshot = entry->MsgEvents;
        for (const MsgAction<T>& action : *snapshot)
            action.Invoke(data);
    }
};

}  // namespace Tarnok
