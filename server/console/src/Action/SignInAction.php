<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Context;
use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;
use Velmora\Console\Repository\UserRepository;

final class SignInAction
{
    public function __invoke(Request $request, Context $context): Response
    {
        $next = $request->query('next', '/');
        // Only a path of this console: never another site, never "//host".
        if (preg_match('#^/(?!/)[A-Za-z0-9/_.-]*$#', $next) !== 1) {
            $next = '/';
        }
        if ($request->method === 'GET') {
            return $context->page('signin.twig', ['failed' => false, 'next' => $next, 'login' => '']);
        }
        $users = new UserRepository($context->db());
        $login = $request->form('login');
        $id = $users->verify($login, $request->form('password'));
        if ($id === null) {
            return $context->page('signin.twig', ['failed' => true, 'next' => $next, 'login' => $login], 401);
        }
        $context->session->signIn($id);
        return Response::redirect($next);
    }
}
