#pragma once
// Declaring fields and operations by name.
//
//   DF_FIELDS(tempoJogar, startPos, tiro)     designer fields: read from scene data, shown in the dump
//   DF_STATICS(instance, fezPonto)            class-wide fields: shown in the dump, back at their
//                                             first values after ResetClassWideFields()
//   DF_OPERATIONS(Avancar, Voltar, PlayFx)    operations that buttons, animation events and scripts
//                                             call by name (no argument, or one int or text)
//
// Each is one line in the class body; the engine's readers and writers visit the listed members.
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#define DF_PARENS ()
#define DF_EXPAND(...) DF_EXPAND4(DF_EXPAND4(DF_EXPAND4(DF_EXPAND4(__VA_ARGS__))))
#define DF_EXPAND4(...) DF_EXPAND3(DF_EXPAND3(DF_EXPAND3(DF_EXPAND3(__VA_ARGS__))))
#define DF_EXPAND3(...) DF_EXPAND2(DF_EXPAND2(DF_EXPAND2(DF_EXPAND2(__VA_ARGS__))))
#define DF_EXPAND2(...) DF_EXPAND1(DF_EXPAND1(DF_EXPAND1(DF_EXPAND1(__VA_ARGS__))))
#define DF_EXPAND1(...) __VA_ARGS__
#define DF_FOR_EACH(macro, ...) __VA_OPT__(DF_EXPAND(DF_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define DF_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(DF_FOR_EACH_AGAIN DF_PARENS(macro, __VA_ARGS__))
#define DF_FOR_EACH_AGAIN() DF_FOR_EACH_HELPER

#define DF_VISIT_ONE(f) visit(#f, f);
#define DF_OPERATION_ONE(f) \
    if (name == #f) return ::df::CallOperation(this, &std::remove_cvref_t<decltype(*this)>::f, arg);

namespace df {

class FieldVisitor;

// The argument of a named operation: none, a whole number or a text.
using OperationArg = std::variant<std::monostate, int, std::string>;

enum class CallResult { Done, NoSuchOperation, BadArgument };

// An operation without a parameter refuses an argument rather than drop it unseen.
template <class C, class R>
CallResult CallOperation(C* self, R (C::*op)(), const OperationArg& arg) {
    if (!std::holds_alternative<std::monostate>(arg)) return CallResult::BadArgument;
    (self->*op)();
    return CallResult::Done;
}

template <class C, class R, class A>
CallResult CallOperation(C* self, R (C::*op)(A), const OperationArg& arg) {
    using P = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<P, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) { (self->*op)(*s); return CallResult::Done; }
        if (auto* i = std::get_if<int>(&arg)) { (self->*op)(std::to_string(*i)); return CallResult::Done; }
    } else if constexpr (std::is_arithmetic_v<P>) {
        if (auto* i = std::get_if<int>(&arg)) { (self->*op)(static_cast<P>(*i)); return CallResult::Done; }
    }
    return CallResult::BadArgument;
}

}  // namespace df

// Designer fields of a component: read from scene data, shown in the dump.
#define DF_FIELDS(...) \
    void Fields(::df::FieldVisitor& visit) override { DF_FOR_EACH(DF_VISIT_ONE, __VA_ARGS__) }

// Fields of a plain record nested in a component's fields (`DesafiosTxt`, `Level`).
#define DF_RECORD(...) \
    void Fields(::df::FieldVisitor& visit) { DF_FOR_EACH(DF_VISIT_ONE, __VA_ARGS__) }

#define DF_STATICS(...) \
    static void Statics(::df::FieldVisitor& visit) { DF_FOR_EACH(DF_VISIT_ONE, __VA_ARGS__) }

#define DF_OPERATIONS(...)                                                                   \
    ::df::CallResult Call(std::string_view name, const ::df::OperationArg& arg) override {   \
        (void)arg;                                                                           \
        DF_FOR_EACH(DF_OPERATION_ONE, __VA_ARGS__)                                           \
        return ::df::CallResult::NoSuchOperation;                                            \
    }

// The same for a component that extends another component with fields of its own.
#define DF_FIELDS_BASE(Base, ...)                      \
    void Fields(::df::FieldVisitor& visit) override {  \
        Base::Fields(visit);                           \
        DF_FOR_EACH(DF_VISIT_ONE, __VA_ARGS__)         \
    }
